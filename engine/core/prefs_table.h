// The in-memory copy of the preferences that every store serves reads from. It remembers
// which keys changed since the last save so that a store writes only those.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ws {

struct PrefValue {
    // Other: a value some other program put in the file (a real, a blob). It reads as 0
    // or "" and is kept as it is until the game writes the key.
    enum class Kind : uint8_t { Int, Text, Other };
    Kind kind = Kind::Int;
    int64_t number = 0;  // Int; 64 bits so that a foreign out-of-range value is kept exactly
    std::string text;    // Text, or Other's text rendering
    bool operator==(const PrefValue&) const = default;
};

// How a stored value reads as the game's two types. A whole number stored as text reads as
// that number, and an integer beyond 32 bits reads as the nearest 32-bit value. Anything
// else (a fraction, a blob, text that is no whole number, an integer read as text) reads as
// 0 or "": the game cannot read it, so before a write replaces it the store keeps a copy of
// the file (see SqlitePrefs).
class PrefsTable {
public:
    // Reads log a line (once per key) when the key's value is not read exactly as stored.
    int GetInt(const std::string& key);
    std::string GetString(const std::string& key);
    // Writing the value a key already holds changes nothing and marks nothing.
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);

    // A value read from disk: stored as clean.
    void Load(std::string key, PrefValue value);
    void Clear();

    const PrefValue* Find(const std::string& key) const;
    size_t size() const { return entries_.size(); }
    // Every key and value, ordered by key.
    std::vector<std::pair<std::string, PrefValue>> Sorted() const;

    // Keys changed since the last MarkClean, in the order they first changed.
    bool dirty() const { return !dirty_.empty(); }
    // Grows with every write that changed a value.
    uint64_t changes() const { return changes_; }
    void ForEachDirty(const std::function<void(const std::string&, const PrefValue&)>& fn) const;
    void MarkClean();

    // Keys whose stored value could not be read as the type now written over it, since the
    // last MarkClean: a save must keep a copy of the file before it writes them.
    const std::vector<std::string>& replacesUnreadable() const { return unreadable_; }

private:
    struct Entry {
        PrefValue value;
        bool dirty = false;
        bool warned = false;
        bool fromFile = false;  // the value Load gave, not yet written over
        bool unreadableReplaced = false;
    };
    void Set(const std::string& key, PrefValue value);
    void WarnOnce(const std::string& key, Entry& e, const char* wanted);

    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::string> dirty_;
    std::vector<std::string> unreadable_;
    uint64_t changes_ = 0;
};

}  // namespace ws
