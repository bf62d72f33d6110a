// A preferences store that lives only in memory: for tests and for runs that must leave no
// trace. It reads, writes and warns exactly as the SQLite store does.
#pragma once

#include "engine/core/prefs_table.h"
#include "platform/prefs.h"

namespace ws {

class MemoryPrefs final : public PrefsStore {
public:
    int GetInt(const std::string& key) override { return table_.GetInt(key); }
    void SetInt(const std::string& key, int value) override { table_.SetInt(key, value); }
    std::string GetString(const std::string& key) override { return table_.GetString(key); }
    void SetString(const std::string& key, const std::string& value) override {
        table_.SetString(key, value);
    }
    void Flush() override { table_.MarkClean(); }

    PrefsTable& table() { return table_; }

private:
    PrefsTable table_;
};

}  // namespace ws
