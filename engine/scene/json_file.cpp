// Reading content files, and the small vocabulary of load errors.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <set>
#include <sys/stat.h>

#include "engine/scene/scene_doc.h"

namespace ws::scene {

namespace {
// The path below `at`'s, joined in one string: scenes name thousands of places while they load.
Origin Below(const Origin& at, std::string_view open, std::string_view part, std::string_view close) {
    Origin o{at.file, {}};
    o.path.reserve(at.path.size() + open.size() + part.size() + close.size());
    o.path.append(at.path).append(open).append(part).append(close);
    return o;
}

// `rel` under `root`, joined as the path library joins them (an absolute `rel` stands for
// itself), without taking either apart into components.
std::string InFolder(const std::string& root, const std::string& rel) {
    // An empty root also returns `rel` as it is, so the path is then relative to the working
    // directory.
    if (root.empty() || (!rel.empty() && rel.front() == '/')) return rel;
    return root.back() == '/' ? root + rel : root + '/' + rel;
}

// The whole file in one string, read straight from the C library: a level reads some two
// hundred files while it loads, and a stream's set-up costs more than most of them.
bool ReadWholeFile(const std::string& path, std::string& text) {
    // Opened in binary mode so that byte offsets in `text` match the file, which LineAndColumn
    // depends on.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char chunk[1 << 14];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, and must be asked
    // before the stream is closed.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
}  // namespace

const std::string FileName::kNone;

FileName::FileName(std::string_view name) {
    // Kept until the process ends: the names are few, and an error made from a place may
    // outlive the load that named it.
    static std::mutex guard;
    // std::less<> lets find() take the string_view without building a string. Set nodes never
    // move, so the address stored in `name_` stays valid as more names are added.
    static std::set<std::string, std::less<>> names;
    std::lock_guard lock(guard);
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    name_ = &*it;
}

// Adds a dot except at the root: "mouse" and then "sensitivity" give "mouse.sensitivity".
Origin Origin::Key(std::string_view key) const { return Below(*this, path.empty() ? "" : ".", key, ""); }

Origin Origin::Index(size_t i) const { return Below(*this, "[", std::to_string(i), "]"); }

// Gives a key in brackets and quotes, so one that holds dots stays readable as a single step.
Origin Origin::Quoted(std::string_view key) const { return Below(*this, "[\"", key, "\"]"); }

void Fail(const Origin& at, std::string_view what) {
    std::string m = at.file.str();
    if (!at.path.empty()) m += ": " + at.path;
    m += ": ";
    m += what;
    throw SceneError{m};
}

// Accepts a relative name with '/' between its parts, and refuses empty, "." and ".." parts, a
// leading slash and any backslash. It judges the text alone and does not look at the disk.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= matters for a trailing slash: in "a/" the second turn starts at 2, equal to the size,
    // finds an empty part and refuses the name.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ContentFileExists(const std::string& root, const std::string& relPath) {
    struct stat info {};
    // A directory does not count as a content file, though stat succeeds on it.
    return ::stat(InFolder(root, relPath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Json ReadJsonFile(const std::string& root, const std::string& relPath) {
    std::string text;
    if (!ReadWholeFile(InFolder(root, relPath), text)) Fail({relPath, ""}, "cannot be read");
    // A refusal by the quick reader does not mean bad JSON. The full parser then starts again from
    // the same text and either accepts it or supplies the error.
    if (Json quick; ReadJsonQuickly(text, quick)) return quick;
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        FailParse(relPath, text, e);
    }
}

void FailParse(const std::string& file, std::string_view text, const Json::exception& e) {
    std::string reason = e.what();
    if (auto* syntax = dynamic_cast<const Json::parse_error*>(&e)) {
        // The library's message has its own position before the reason. This keeps what follows
        // the ": " after "column ", because the position is worked out afresh from the byte offset
        // below.
        if (size_t p = reason.find("column "); p != std::string::npos) {
            if (size_t colon = reason.find(": ", p); colon != std::string::npos)
                reason = reason.substr(colon + 2);
        } else if (size_t q = reason.find("parse error: "); q != std::string::npos) {
            // 13 is the length of "parse error: ", the form without a position.
            reason = reason.substr(q + 13);
        }
        Fail({file, ""}, "malformed JSON at " + LineAndColumn(text, syntax->byte) + ": " + reason);
    }
    // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
    if (size_t q = reason.find("] "); q != std::string::npos) reason = reason.substr(q + 2);
    Fail({file, ""}, "malformed JSON: " + reason);
}

// `out` is written only on success. Large finite doubles are refused, not turned into infinity.
bool TryFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

float FloatOf(const Json& v, const Origin& at) {
    float f = 0;
    if (TryFloat(v, f)) return f;
    // TryFloat fails for two reasons; this sorts out the wrong type, leaving only numbers beyond a
    // float's range for the line below.
    if (!v.is_number()) Expected(at, "a number", v);
    Fail(at, "the number " + v.dump() + " is too large");
}

// On a false result `out` may already hold the out-of-range number, so use it only after true.
bool WholeIn(const Json& v, int64_t lo, int64_t hi, int64_t& out) {
    // Asked first because is_number_integer() is true for unsigned values too, and one above
    // int64_t's maximum must be refused before the cast.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        out = v.get<int64_t>();
    } else {
        return false;
    }
    return out >= lo && out <= hi;
}

int LayerIndex(const LayerNames& layers, std::string_view name) {
    // Unnamed slots are skipped, so an empty name gives -1 instead of the first unnamed layer.
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LineAndColumn(std::string_view text, size_t byte) {
    // `byte` counts from 1, so the characters before it number byte - 1: byte 5 on the first line
    // walks 4 characters and gives column 5. The clamp covers an error reported past the end of
    // the text.
    size_t upTo = byte == 0 ? 0 : std::min(byte - 1, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < upTo; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void Expected(const Origin& at, std::string_view what, const Json& v) {
    Fail(at, "expected " + std::string(what) + ", got " + Describe(v));
}

// Arrays give only their length and objects no content, which keeps messages short however large
// the value is.
std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "the string \"" + j.get<std::string>() + "\"";
        case Json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case Json::value_t::object:
            return "an object";
        // The other cases are used up, so what is left here from parsed text is a number of some
        // kind.
        default:
            return "the number " + j.dump();
    }
}

}  // namespace ws::scene
