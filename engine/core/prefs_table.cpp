/*
 * Holds preferences in memory, converts them between kinds on reading, and tracks what a save must
 * write. Load fills entries without marking them; Set marks a changed key as dirty and notes when
 * it replaces a file value that did not read exactly. A store then walks the dirty keys and calls
 * MarkClean, which empties both lists. The readers share ReadInt, so logging, reading and the
 * replacement check agree on what a value means.
 */
#include "engine/core/prefs_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/log.h"

namespace ws {

namespace {
constexpr int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();

enum class Reading { Exact, Saturated, Unreadable };

struct IntRead {
    int value = 0;
    Reading how = Reading::Unreadable;
};

// 3000000000 becomes 2147483647 and is marked Saturated, which tells callers that the stored
// number was not kept.
IntRead Saturate(int64_t n) {
    if (n < kMin) return {static_cast<int>(kMin), Reading::Saturated};
    if (n > kMax) return {static_cast<int>(kMax), Reading::Saturated};
    return {static_cast<int>(n), Reading::Exact};
}

// "500", "-12", "+7": an optional sign and decimal digits, nothing else.
IntRead WholeNumber(const std::string& s) {
    // Index of the first digit. An empty string and a lone sign both leave no digits and are
    // unreadable.
    size_t digits = s.empty() || (s[0] != '-' && s[0] != '+') ? 0 : 1;
    if (digits == s.size()) return {};
    for (size_t i = digits; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return {};
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    int64_t n = 0;
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), n);
    // On overflow from_chars leaves n at 0, so the sign picks the extreme and Saturate then brings
    // it into int range.
    if (ec == std::errc::result_out_of_range) n = s[0] == '-' ? INT64_MIN : INT64_MAX;
    return Saturate(n);
}

IntRead ReadInt(const PrefValue& v) {
    switch (v.kind) {
        case PrefValue::Kind::Int:
            return Saturate(v.number);
        case PrefValue::Kind::Text:
            return WholeNumber(v.text);
        case PrefValue::Kind::Other:
            break;
    }
    return {};
}

// How `v` reads as the kind `as`.
Reading ReadAs(const PrefValue& v, PrefValue::Kind as) {
    // Only Exact counts as readable in Set, so a saturated integer is treated as a loss too.
    if (as == PrefValue::Kind::Int) return ReadInt(v).how;
    return v.kind == PrefValue::Kind::Text ? Reading::Exact : Reading::Unreadable;
}

std::string Shown(const PrefValue& v) {
    constexpr size_t kLongest = 40;
    std::string t = v.kind == PrefValue::Kind::Int ? std::to_string(v.number) : v.text;
    if (t.size() > kLongest) t = t.substr(0, kLongest) + "...";
    switch (v.kind) {
        case PrefValue::Kind::Int:
            return "the integer " + t;
        case PrefValue::Kind::Text:
            return "the text \"" + t + "\"";
        case PrefValue::Kind::Other:
            break;
    }
    return "the value " + t;
}
}  // namespace

void PrefsTable::WarnOnce(const std::string& key, Entry& e, const char* wanted) {
    if (e.warned) return;
    e.warned = true;
    const std::string head = "Preference \"" + key + "\" holds " + Shown(e.value);
    // The first letter of wanted tells "an integer" from "text"; rewording either caller's string
    // would change the branch taken here.
    if (wanted[0] == 'a') {
        IntRead r = ReadInt(e.value);
        // Text such as "500" loses nothing when read as a number, so it gets an info line, not a
        // warning.
        if (r.how == Reading::Exact) {
            Log::Info(head + "; reading it as the integer " + std::to_string(r.value));
            return;
        }
        if (r.how == Reading::Saturated) {
            Log::Warning(head + ", beyond 32 bits; reading " + std::to_string(r.value) +
                         " (a copy of the store is kept before it is replaced)");
            return;
        }
    }
    Log::Warning(head + ", which cannot be read as " + wanted + "; reading " +
                 (wanted[0] == 'a' ? "0" : "the empty string") +
                 " (a copy of the store is kept before it is replaced)");
}

int PrefsTable::GetInt(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return 0;
    Entry& e = it->second;
    // Values that fit return without logging; the rest are logged once, then converted.
    if (e.value.kind == PrefValue::Kind::Int && e.value.number >= kMin && e.value.number <= kMax)
        return static_cast<int>(e.value.number);
    WarnOnce(key, e, "an integer");
    return ReadInt(e.value).value;
}

std::string PrefsTable::GetString(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    Entry& e = it->second;
    if (e.value.kind == PrefValue::Kind::Text) return e.value.text;
    WarnOnce(key, e, "text");
    return {};
}

void PrefsTable::Set(const std::string& key, PrefValue value) {
    auto [it, added] = entries_.try_emplace(key);
    Entry& e = it->second;
    // A new key is stored even when its value equals the default, so setting 0 on an absent key
    // still marks it dirty. Kind counts as well: text "500" replaced by the integer 500 is a
    // change, though not an unreadable one.
    if (!added && e.value == value) return;
    // A value from the file that the game could not read in full: it lives on only in the
    // copy the save makes first.
    if (e.fromFile && ReadAs(e.value, value.kind) != Reading::Exact) {
        e.unreadableReplaced = true;
        unreadable_.push_back(key);
    }
    // Cleared so that later writes to this key are not listed as replacing a file value again.
    e.fromFile = false;
    e.value = std::move(value);
    ++changes_;
    // The flag keeps a key in the list once, however often it is written between saves.
    if (!e.dirty) {
        e.dirty = true;
        dirty_.push_back(key);
    }
}

void PrefsTable::SetInt(const std::string& key, int value) {
    Set(key, PrefValue{PrefValue::Kind::Int, value, {}});
}

void PrefsTable::SetString(const std::string& key, const std::string& value) {
    Set(key, PrefValue{PrefValue::Kind::Text, 0, value});
}

void PrefsTable::Load(std::string key, PrefValue value) {
    Entry& e = entries_[std::move(key)];
    e.value = std::move(value);
    e.fromFile = true;
}

// Drops the lists with the entries, since ForEachDirty and MarkClean look each listed key up with
// at(), which throws if it is absent. changes_ is not reset and keeps growing.
void PrefsTable::Clear() {
    entries_.clear();
    dirty_.clear();
    unreadable_.clear();
}

const PrefValue* PrefsTable::Find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second.value;
}

std::vector<std::pair<std::string, PrefValue>> PrefsTable::Sorted() const {
    std::vector<std::pair<std::string, PrefValue>> out;
    out.reserve(entries_.size());
    for (const auto& [k, e] : entries_) out.emplace_back(k, e.value);
    // The map has no order of its own, so the copy is sorted.
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void PrefsTable::ForEachDirty(
    const std::function<void(const std::string&, const PrefValue&)>& fn) const {
    for (const std::string& k : dirty_) fn(k, entries_.at(k).value);
}

// Leaves warned alone, so a key already logged stays quiet after a save.
void PrefsTable::MarkClean() {
    for (const std::string& k : dirty_) entries_.at(k).dirty = false;
    for (const std::string& k : unreadable_) entries_.at(k).unreadableReplaced = false;
    dirty_.clear();
    unreadable_.clear();
}

}  // namespace ws
