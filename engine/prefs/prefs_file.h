// The preferences file on disk: its name in the data folder, and moving it aside (with the
// SQLite side files that belong to it) so that nothing is ever deleted.
#pragma once

#include <string>
#include <string_view>

namespace ws {

// "<dir>/prefs.sqlite3".
std::string PrefsFilePath(const std::string& dataDir);

// "<dir>/wingshot.lock": held by the process that writes the folder's preferences.
std::string LockFilePath(const std::string& dataDir);

// "20250314T092653Z": a UTC timestamp for names of files moved aside.
std::string UtcStamp();

// "<file>.<tag>-<UTC timestamp>", with "-2", "-3"... when that name (or its journal files)
// is taken.
std::string AsideName(const std::string& file, std::string_view tag);

// Renames `file` to "<file>.<tag>-<UTC timestamp>" (with "-2", "-3"... when that name is
// taken) and its "-wal" and "-shm" files alongside, so that the moved copy opens with its
// journal. Returns the new name of `file`; empty, with `error` set, when it cannot move.
std::string MoveAside(const std::string& file, std::string_view tag, std::string* error);

}  // namespace ws
