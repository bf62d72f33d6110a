// The preferences store of the game: an in-memory copy of the table prefs in
// <data folder>/prefs.sqlite3, which serves every read. Writes change the copy at once;
// Flush (the engine calls it at the end of every frame) writes the keys that changed, in
// one transaction. Closing flushes. A save that fails keeps everything in memory and is
// tried again on the next change or a little later; the game keeps running.
//
// Opening checks the file (SQLite's quick check); a file that fails it, or is no readable
// database, is moved aside with its journal and the store starts empty. A writing store
// holds the data folder's lock (FolderLock) while it is open. Before a save replaces a
// value the game could not read (see PrefsTable), the file is copied to
// "prefs.sqlite3.kept-<UTC timestamp>" and the log names the keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/prefs_table.h"
#include "engine/prefs/folder_lock.h"
#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ws {

struct SqlitePrefsOptions {
    // How long a save waits for another program (the support tool) to release the file.
    int busyTimeoutMs = 500;
    // The save at closing waits longer: it is the last chance to keep this run's changes.
    int closeTimeoutMs = 5000;
    // Create the file when it is missing.
    bool create = true;
    // Move a file that is not a readable database aside and start empty; otherwise opening
    // fails.
    bool moveBrokenAside = true;
    // Hold the data folder's lock: opening fails while another process holds it. Tools
    // that only read leave it.
    bool lockFolder = true;
    // After a failed save with nothing new to save, how long until the next try.
    int retryMs = 2000;
};

class SqlitePrefs final : public PrefsStore {
public:
    // Opens (or creates) the store in an existing data folder. Null, with `error` naming the
    // file and the reason, when it cannot be opened.
    static std::unique_ptr<SqlitePrefs> Open(const std::string& dataDir, std::string* error,
                                             const SqlitePrefsOptions& options = {});
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    int GetInt(const std::string& key) override { return table_.GetInt(key); }
    void SetInt(const std::string& key, int value) override { table_.SetInt(key, value); }
    std::string GetString(const std::string& key) override { return table_.GetString(key); }
    void SetString(const std::string& key, const std::string& value) override {
        table_.SetString(key, value);
    }
    // Writes the changed keys. After a failed save it tries again only once something else
    // changed, so that a locked file does not stall every frame.
    void Flush() override;

    // Saves whatever is unsaved and closes the file; the store then keeps working in
    // memory only. False, with `error` set, when the last save failed.
    bool Close(std::string* error = nullptr);

    const PrefsTable& table() const { return table_; }
    const std::string& path() const { return path_; }
    bool saved() const { return !table_.dirty(); }
    // The last save failed and the changes wait in memory.
    bool failing() const { return failing_; }
    // Where the copy kept before replacing unreadable values went (empty: none made).
    const std::string& keptCopy() const { return keptCopy_; }

    struct Stats {
        uint64_t transactions = 0;  // committed saves
        uint64_t rowsWritten = 0;
        uint64_t failedSaves = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    SqlitePrefs(std::string path, const SqlitePrefsOptions& options);
    bool Connect(std::string& error, bool& broken);
    bool LoadAll(std::string& error, bool& broken);
    bool Save(std::string& error);
    bool KeepCopy(std::string& error);
    void Disconnect();

    std::string path_;
    SqlitePrefsOptions options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    PrefsTable table_;
    Stats stats_;
    std::unique_ptr<FolderLock> lock_;
    std::string keptCopy_;
    bool failing_ = false;   // the last save failed; it was logged
    uint64_t failedAt_ = 0;  // table_.changes() at that failure
    int64_t failedMs_ = 0;   // and when, on the steady clock
};

}  // namespace ws
