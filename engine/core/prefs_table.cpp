#include "engine/core/prefs_table.h"

#include <algorithm>
#include <limits>

#include "platform/log.h"

namespace ws {

namespace {
const char* KindName(const PrefValue& v) {
    switch (v.kind) {
        case PrefValue::Kind::Int:
            return "an integer";
        case PrefValue::Kind::Text:
            return "text";
        case PrefValue::Kind::Other:
            break;
    }
    return "a value of another type";
}

bool FitsInt(int64_t n) {
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}
}  // namespace

void PrefsTable::WarnOnce(const std::string& key, Entry& e, const char* wanted) {
    if (e.warned) return;
    e.warned = true;
    std::string what = KindName(e.value);
    if (e.value.kind == PrefValue::Kind::Int && !FitsInt(e.value.number))
        what = "an integer too large for 32 bits";
    Log::Warning("Preference \"" + key + "\" holds " + what + " but was read as " + wanted +
                 "; reading " + (wanted[0] == 'a' ? "0" : "the empty string") +
                 " and keeping the stored value");
}

int PrefsTable::GetInt(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return 0;
    Entry& e = it->second;
    if (e.value.kind == PrefValue::Kind::Int && FitsInt(e.value.number))
        return static_cast<int>(e.value.number);
    WarnOnce(key, e, "an integer");
    return 0;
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
    if (!added && e.value == value) return;
    e.value = std::move(value);
    ++changes_;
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
}

void PrefsTable::Clear() {
    entries_.clear();
    dirty_.clear();
}

const PrefValue* PrefsTable::Find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second.value;
}

std::vector<std::pair<std::string, PrefValue>> PrefsTable::Sorted() const {
    std::vector<std::pair<std::string, PrefValue>> out;
    out.reserve(entries_.size());
    for (const auto& [k, e] : entries_) out.emplace_back(k, e.value);
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void PrefsTable::ForEachDirty(
    const std::function<void(const std::string&, const PrefValue&)>& fn) const {
    for (const std::string& k : dirty_) fn(k, entries_.at(k).value);
}

void PrefsTable::MarkClean() {
    for (const std::string& k : dirty_) entries_.at(k).dirty = false;
    dirty_.clear();
}

}  // namespace ws
