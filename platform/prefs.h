// The preferences store: persisted integers and strings under string keys. An absent key
// reads as 0 or as the empty string. Writes are seen at once and reach the disk at the end
// of the frame.
#pragma once

#include <string>

namespace ws {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual int GetInt(const std::string& key) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Writes what changed since the last flush; called by the engine once per frame.
    virtual void Flush() = 0;
};

namespace Prefs {
int GetInt(const std::string& key);
void SetInt(const std::string& key, int value);
std::string GetString(const std::string& key);
void SetString(const std::string& key, const std::string& value);
}  // namespace Prefs

}  // namespace ws
