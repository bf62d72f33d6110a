/*
 * Keeps the preferences in memory and mirrors them to a SQLite file. Open takes the folder lock,
 * connects and loads the usable rows, replacing a damaged file with a fresh one when the options
 * allow it; after that, reads and changes touch only the table in memory. Flush and Close both go
 * through Save, which writes the changed keys in one transaction and marks the table clean only
 * after the commit, so a failed save leaves the same keys waiting. The connection is opened
 * without SQLite's mutex, so calls must come from one thread at a time.
 */
#include "engine/prefs/sqlite_prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_file.h"
#include "platform/log.h"

namespace ws {

namespace {
// In a STRICT table a column of type ANY stores a value exactly as bound, so the text "12" stays
// text and does not turn into a number.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
    "STRICT, WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Extended result codes carry the primary code in their low byte: 267, a special case of
// SQLITE_CORRUPT, gives 267 & 0xff = 11, which is SQLITE_CORRUPT itself.
bool IsBroken(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The byte count is asked for after the text, since fetching the text may convert the value and
// change its length. Passing the length keeps any zero bytes inside the text; a NULL column gives
// an empty string.
std::string Text(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

PrefValue ReadValue(sqlite3_stmt* st, int col) {
    PrefValue v;
    // The type is read before the value, because SQLite leaves it undefined once a column has been
    // converted.
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
            v.kind = PrefValue::Kind::Int;
            v.number = sqlite3_column_int64(st, col);
            break;
        case SQLITE_TEXT:
            v.kind = PrefValue::Kind::Text;
            v.text = Text(st, col);
            break;
        // A blob is turned into the form of an SQL literal: the bytes 0x0a 0xff become x'0aff'.
        case SQLITE_BLOB: {
            v.kind = PrefValue::Kind::Other;
            const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, col));
            int n = sqlite3_column_bytes(st, col);
            static const char* hex = "0123456789abcdef";
            v.text = "x'";
            for (int i = 0; i < n; ++i) {
                v.text += hex[p[i] >> 4];
                v.text += hex[p[i] & 15];
            }
            v.text += "'";
            break;
        }
        // Floating-point values land here and are kept as the text SQLite makes of them.
        default:
            v.kind = PrefValue::Kind::Other;
            v.text = Text(st, col);
    }
    return v;
}

// The steady clock does not jump when the system time is set, so the wait between retries keeps
// its length.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The file problems the player must hear about even when the log goes only to its file.
void Announce(const std::string& line) {
    Log::Error(line);
    // Without an engine or a log file the log is standard error already.
    if (Engine::current() || LogSink::RunLog())
        std::fprintf(stderr, "wingshot: %s\n", line.c_str());
}
}  // namespace

SqlitePrefs::SqlitePrefs(std::string path, const SqlitePrefsOptions& options)
    : path_(std::move(path)), options_(options) {}

// Saves what is still unsaved. After an explicit Close there is no connection left, so this second
// call writes nothing.
SqlitePrefs::~SqlitePrefs() { Close(nullptr); }

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::string& dataDir, std::string* error,
                                               const SqlitePrefsOptions& options) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SqlitePrefs> {
        if (error) *error = why;
        return nullptr;
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec))
        return fail("the data folder " + dataDir + " does not exist");
    std::string path = PrefsFilePath(dataDir);
    if (!options.create && !std::filesystem::exists(path, ec))
        return fail("there is no preferences file " + path);

    std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(path, options));
    std::string why;
    // Taken before the file is opened, so that no other holder of the lock is using the file while
    // it is checked or moved aside.
    if (options.lockFolder) {
        store->lock_ = FolderLock::Take(dataDir, &why);
        if (!store->lock_) return fail(why);
    }
    bool broken = false;
    if (store->Connect(why, broken)) return store;
    // The connection must be gone before the file is renamed, and a half-finished Connect leaves
    // its handle for the caller to close.
    store->Disconnect();
    // Only real damage leads to a move. A file that is locked or may not be read stays where it is
    // and opening fails.
    if (!broken || !options.moveBrokenAside)
        return fail("cannot open the preferences file " + path + ": " + why);

    std::string moveError;
    std::string moved = MoveAside(path, "broken", &moveError);
    if (moved.empty())
        return fail("the preferences file " + path + " is not a readable database (" + why +
                    ") and " + moveError);
    Announce("The preferences file " + path + " is not a readable database (" + why +
             "); moved it to " + moved + " and started with empty preferences");
    // LoadAll may have filled in some rows before it met the damage; the fresh store must not show
    // them.
    store->table_.Clear();
    if (!store->Connect(why, broken)) {
        store->Disconnect();
        return fail("cannot create the preferences file " + path + ": " + why);
    }
    return store;
}

// Sets `broken` only when the content of the file is at fault, which is what lets Open tell a
// damaged file from one it merely cannot reach. On failure `db_` may still be open, and the caller
// disconnects.
bool SqlitePrefs::Connect(std::string& error, bool& broken) {
    broken = false;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (options_.create) flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails, and the fuller message is
        // read from it; without one only the code is left to describe.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        broken = IsBroken(rc);
        return false;
    }
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    // Closing must not fold the journal into a file found broken: it is moved aside as it
    // is. Close() allows it again once the file has proved sound.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto exec = [&](const char* sql) {
        char* msg = nullptr;
        int r = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
        if (r != SQLITE_OK) {
            error = msg ? msg : sqlite3_errstr(r);
            broken = IsBroken(r);
        }
        // The message belongs to SQLite's allocator; freeing null is harmless, so success needs no
        // separate path.
        sqlite3_free(msg);
        return r == SQLITE_OK;
    };

    // Read everything before changing anything, so that a file found broken is moved aside
    // exactly as it was.
    if (!LoadAll(error, broken)) return false;

    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return false;
    }
    std::string mode = Text(st, 0);
    sqlite3_finalize(st);
    if (mode != "wal")
        Log::Warning("The preferences file " + path_ + " stays in journal mode '" + mode +
                     "': WAL is not available there");

    // With WAL, NORMAL may lose the latest commits in a power cut but does not damage the
    // database, and it spares a disk sync on each commit.
    if (!exec("PRAGMA synchronous=NORMAL") || !exec(kCreateTable)) return false;
    // Prepared after the table exists, since preparing against a missing table fails. Save reuses
    // this one statement for every key.
    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// Checks the whole file first, then copies its rows into the table in memory. A sound file without
// a prefs table is simply a new one and loads as empty; a prefs table that lacks the expected
// columns counts as broken.
bool SqlitePrefs::LoadAll(std::string& error, bool& broken) {
    auto failed = [&](int rc, bool shapeCounts) {
        error = sqlite3_errmsg(db_);
        // A table of our name in another shape is no file of ours either.
        broken = IsBroken(rc) || (shapeCounts && (rc & 0xff) == SQLITE_ERROR);
        return false;
    };
    // The quick check is the first read of the file: a file that is no database fails to
    // prepare it, one with missing or damaged pages (cut short, say) reports them.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failed(rc, false);
    rc = sqlite3_step(st);
    std::string verdict = rc == SQLITE_ROW ? Text(st, 0) : std::string();
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return failed(rc, false);
    // The check yields the single row "ok" or, with its limit of 1, the first problem found. Line
    // breaks are flattened so that the message stays on one log line.
    if (verdict != "ok") {
        for (char& c : verdict)
            if (c == '\n') c = ' ';
        error = "the quick check found damage: " + verdict;
        broken = true;
        return false;
    }

    rc = sqlite3_prepare_v2(
        db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &st,
        nullptr);
    if (rc != SQLITE_OK) return failed(rc, false);
    rc = sqlite3_step(st);
    bool present = rc == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return failed(rc, false);
    if (!present) return true;

    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr);
    // A missing `key` or `value` column shows up here as a plain SQLITE_ERROR, so only this call
    // lets that code count as broken.
    if (rc != SQLITE_OK) return failed(rc, true);
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // No key the game asks for is empty or anything but text; such a row stays in the
        // file untouched, but out of the game's sight.
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_bytes(st, 0) == 0) {
            ++skipped;
            continue;
        }
        table_.Load(Text(st, 0), ReadValue(st, 1));
    }
    sqlite3_finalize(st);
    if (skipped)
        Log::Warning("Left out " + std::to_string(skipped) + " row(s) of " + path_ +
                     " whose key is empty or not text");
    // The loop also ends on a read error, and only SQLITE_DONE proves that every row was seen.
    if (rc != SQLITE_DONE) return failed(rc, false);
    return true;
}

// Writes all changed keys or none. On failure the table stays dirty and `error` holds the reason,
// so the caller can try again with nothing lost.
bool SqlitePrefs::Save(std::string& error) {
    if (!db_) {
        error = "the file is closed";
        return false;
    }
    auto exec = [&](const char* sql) {
        int r = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (r != SQLITE_OK) error = sqlite3_errmsg(db_);
        return r == SQLITE_OK;
    };
    // The copy comes before BEGIN because VACUUM cannot run inside a transaction. Once `keptCopy_`
    // is set, later saves skip it; if the copy fails, nothing is replaced.
    if (!table_.replacesUnreadable().empty() && keptCopy_.empty() && !KeepCopy(error)) return false;
    // IMMEDIATE takes the write lock here, so any wait for another program happens before the
    // first row is written, within the busy timeout.
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    uint64_t rows = 0;
    table_.ForEachDirty([&](const std::string& key, const PrefValue& v) {
        // After one failed row the remaining keys are passed over, since the whole transaction
        // will be rolled back.
        if (!ok) return;
        sqlite3_reset(upsert_);
        // SQLITE_STATIC makes SQLite keep the pointer and not a copy, so the key and the value
        // must stay in place until the step below has run.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v.kind == PrefValue::Kind::Int)
            sqlite3_bind_int64(upsert_, 2, v.number);
        else
            sqlite3_bind_text(upsert_, 2, v.text.data(), static_cast<int>(v.text.size()),
                              SQLITE_STATIC);
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            ok = false;
            return;
        }
        rows += static_cast<uint64_t>(sqlite3_changes(db_));
    });
    sqlite3_reset(upsert_);
    // Drops the pointers into the table's strings, which may change or go away before the next
    // save.
    sqlite3_clear_bindings(upsert_);
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        // A failed COMMIT leaves the transaction open; nothing of it may stay half-applied.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    ++stats_.transactions;
    stats_.rowsWritten += rows;
    // Only after the commit: marking the keys earlier would lose them from the next try if the
    // commit failed.
    table_.MarkClean();
    return true;
}

// VACUUM INTO writes a consistent copy through the open connection, including commits that are
// still in the journal and that a plain copy of the main file would miss. It refuses a target that
// already has content, hence the unused name from AsideName.
bool SqlitePrefs::KeepCopy(std::string& error) {
    std::string copy = AsideName(path_, "kept");
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, copy.data(), static_cast<int>(copy.size()), SQLITE_STATIC);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = "cannot keep a copy of the file in " + copy +
                " before replacing values the "
                "game cannot read (" +
                sqlite3_errmsg(db_) + ")";
        return false;
    }
    std::string keys;
    // The first key gets only an opening quote and later ones a comma as well, so a and b come out
    // as "a", "b".
    for (const std::string& k : table_.replacesUnreadable())
        keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
    keptCopy_ = copy;
    Log::Warning("Kept a copy of " + path_ + " in " + copy + " before replacing the value of " +
                 keys + ", which the game could not read");
    return true;
}

// Costs next to nothing when no key has changed, which suits a call on every frame. A run of
// failed saves is logged once at its start and once when saving works again.
void SqlitePrefs::Flush() {
    if (!table_.dirty()) return;
    // After a failure, try again on the next change, or every retryMs while nothing changes
    // (a disk that was full may have room again).
    if (failing_ && table_.changes() == failedAt_ && NowMs() - failedMs_ < options_.retryMs) return;
    std::string error;
    if (Save(error)) {
        if (failing_) Log::Info("Preferences saved to " + path_ + " again");
        failing_ = false;
        return;
    }
    ++stats_.failedSaves;
    // These two marks hold back the next try. With retryMs at 2000 and a failure at 10000 ms, a
    // call at 11500 ms returns early unless a new change has come in, and one at 12000 ms saves
    // again.
    failedAt_ = table_.changes();
    failedMs_ = NowMs();
    if (!failing_) {
        failing_ = true;
        Log::Error("Could not save the preferences to " + path_ + " (" + error +
                   "); keeping them in memory and trying again");
    }
}

bool SqlitePrefs::Close(std::string* error) {
    bool ok = true;
    if (db_ && table_.dirty()) {
        // Replaces the shorter wait used during play, since no frame is held up any more.
        sqlite3_busy_timeout(db_, options_.closeTimeoutMs);
        std::string why;
        ok = Save(why);
        if (!ok) {
            ++stats_.failedSaves;
            // The values are gone with the process; the log keeps them for the player.
            std::string unsaved;
            // The failed save did not mark anything clean, so this walk still finds each unsaved
            // key. The list reads like "level"=12, "name"="abc".
            table_.ForEachDirty([&](const std::string& key, const PrefValue& v) {
                if (!unsaved.empty()) unsaved += ", ";
                unsaved += "\"" + key + "\"=";
                unsaved += v.kind == PrefValue::Kind::Int ? std::to_string(v.number)
                                                          : "\"" + v.text + "\"";
            });
            std::string line = "Could not save the preferences to " + path_ + " at exit (" + why +
                               "); unsaved: " + unsaved;
            Announce(line);
            if (error) *error = line;
        }
    }
    // The file opened sound: the last connection may fold the journal into it.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    Disconnect();
    // Released last, so that another process cannot take the folder while this one still has the
    // file open.
    lock_.reset();
    return ok;
}

// The statement goes first, because sqlite3_close refuses to close a connection that still has
// one. Clearing both pointers makes a repeated call harmless and lets Save see that the file is
// closed.
void SqlitePrefs::Disconnect() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace ws
