/*
 * Keeps saved progress in ws::Prefs as comma-separated text and one coin integer. AppendStarEntry
 * and AddOwnedItem add to the end of the stored text without looking at earlier entries, so
 * repeats pile up and the star reader settles which result counts. Both list readers share one
 * splitter and one strict number parser, and a piece that does not fit is logged and dropped while
 * the rest of the list is still read.
 */
#include "game/common/SavedKeys.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/log.h"
#include "platform/prefs.h"

namespace SavedKeys {

namespace {
// Calls `fn` with every piece between commas, empty ones included.
template <typename Fn>
void Split(std::string_view list, Fn fn) {
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        // The last piece has no comma after it, so npos is passed as the length and substr takes
        // the rest.
        fn(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

// The number must fill the whole piece: "12x", "+3" and a value too big for int are refused. A
// minus sign is accepted, so callers check the range themselves.
bool ParseDecimal(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

void SkipPiece(std::string_view key, std::string_view piece, const char* why) {
    ws::Log::Warning("Skipping \"" + std::string(piece) + "\" in \"" + std::string(key) +
                     "\": " + why);
}
}  // namespace

void AppendStarEntry(int level, int stars) {
    if (level < 1 || stars < 0 || stars > 3) {
        ws::Log::Error("Not recording a star entry for level " + std::to_string(level) + " with " +
                       std::to_string(stars) + " stars: out of range");
        return;
    }
    // Level 12 with 3 stars adds "123,".
    ws::Prefs::SetString(Key::Stars, ws::Prefs::GetString(Key::Stars) + std::to_string(level) +
                                         std::to_string(stars) + ",");
}

StarRecord ParseStarList(std::string_view list) {
    StarRecord r;
    Split(list, [&](std::string_view piece) {
        // Each entry ends in a comma, so a well-formed list yields an empty last piece, which
        // deserves no warning.
        if (piece.empty()) return;
        int v = 0;
        if (!ParseDecimal(piece, v)) return SkipPiece(Key::Stars, piece, "not a number");
        // The last digit is the stars: "122" gives level 12 and 2 stars.
        int level = v / 10, stars = v % 10;
        if (level < 1 || level > kLevelSlots) return SkipPiece(Key::Stars, piece, "no such level");
        if (stars > 3) return SkipPiece(Key::Stars, piece, "more than 3 stars");
        r.stars[static_cast<size_t>(level - 1)] = stars;
    });
    // Summed after the whole list is read, so a replaced entry does not count: "13,11," totals 1,
    // not 4.
    for (int s : r.stars) r.total += s;
    return r;
}

StarRecord ReadStarList() { return ParseStarList(ws::Prefs::GetString(Key::Stars)); }

void StartOwnedList(const std::string& key) {
    if (ws::Prefs::GetString(key).empty()) ws::Prefs::SetString(key, "0");
}

void AddOwnedItem(const std::string& key, int index) {
    std::string list = ws::Prefs::GetString(key);
    // An empty list takes the index alone: a leading comma is not part of the encoding.
    ws::Prefs::SetString(key,
                         list.empty() ? std::to_string(index) : list + "," + std::to_string(index));
}

std::vector<int> ParseOwnedList(std::string_view list, int itemCount, std::string_view key) {
    std::vector<int> items;
    // Split would hand over an empty list as one empty piece and cause a warning.
    if (list.empty()) return items;
    Split(list, [&](std::string_view piece) {
        int v = 0;
        if (!ParseDecimal(piece, v)) return SkipPiece(key, piece, "not a number");
        if (v < 0 || v >= itemCount) return SkipPiece(key, piece, "no such item");
        items.push_back(v);
    });
    return items;
}

std::vector<int> ReadOwnedItems(const std::string& key, int itemCount) {
    return ParseOwnedList(ws::Prefs::GetString(key), itemCount, key);
}

int ChangeCoins(int amount) {
    // Widened before adding, since overflow of a signed int is undefined.
    int64_t sum = int64_t{ws::Prefs::GetInt(Key::TotalCoins)} + amount;
    // The balance is never clamped at 0, but it must stay a 32-bit value.
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (sum < lo || sum > hi) {
        ws::Log::Warning("The coin balance stops at the end of its range");
        sum = sum < lo ? lo : hi;
    }
    ws::Prefs::SetInt(Key::TotalCoins, static_cast<int>(sum));
    return static_cast<int>(sum);
}

}  // namespace SavedKeys
