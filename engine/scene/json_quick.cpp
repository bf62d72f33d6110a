// The content's JSON read in one pass over the text, several times quicker than the
// library's parser, which keeps a copy of every token for its error messages. It takes only
// what it is sure of and leaves the rest to the library (the error messages too): a string
// with a byte above 0x7f, a \u escape, an integer of more than 18 digits, a number beyond a
// double's range, nesting deeper than the library's own parser would ever meet in content.
// What it gives back is what the library would: the same types (unsigned for plain integers,
// signed with a minus, double with a fraction or exponent), the keys in file order, and a
// repeated key's later value in the place of the first.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/scene_doc.h"
#include "platform/compat/charconv.h"

namespace ws::scene {

namespace {

class QuickReader {
public:
    explicit QuickReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Document(Json& out) {
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    static constexpr int kMaxDepth = 200;
    const char* p_;
    const char* end_;

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Word(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool Value(Json& out, int depth) {
        SkipSpace();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                if (!Word("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!Word("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!Word("null")) return false;
                out = nullptr;
                return true;
            default: return Number(out);
        }
    }

    // After a member or element: true at ',' (another follows), false at the closing mark
    // (`closed` set) or anything else.
    bool Next(char close, bool& closed) {
        SkipSpace();
        closed = false;
        if (p_ == end_) return false;
        if (*p_ == ',') {
            ++p_;
            return true;
        }
        if (*p_ == close) {
            ++p_;
            closed = true;
        }
        return false;
    }

    // Past an opening mark: false when nested too deep, `empty` when the closing mark follows.
    bool Open(int depth, char close, bool& empty) {
        if (depth > kMaxDepth) return false;
        ++p_;
        SkipSpace();
        empty = p_ < end_ && *p_ == close;
        if (empty) ++p_;
        return true;
    }

    bool Object(Json& out, int depth) {
        out = Json::object();
        bool empty = false;
        if (!Open(depth, '}', empty)) return false;
        if (empty) return true;
        std::string key;
        for (bool closed = false;;) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            if (!Value(out[key], depth)) return false;
            if (!Next('}', closed)) return closed;
        }
    }

    bool Array(Json& out, int depth) {
        out = Json::array();
        bool empty = false;
        if (!Open(depth, ']', empty)) return false;
        if (empty) return true;
        for (bool closed = false;;) {
            out.push_back(Json());
            if (!Value(out.back(), depth)) return false;
            if (!Next(']', closed)) return closed;
        }
    }

    bool String(std::string& out) {
        ++p_;  // the opening quote
        out.clear();
        const char* run = p_;
        while (p_ < end_) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20 || c > 0x7f) return false;
            if (c != '\\') {
                ++p_;
                continue;
            }
            out.append(run, p_);
            if (++p_ == end_) return false;
            switch (*p_) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;
            }
            run = ++p_;
        }
        return false;
    }

    bool Number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) return false;
        if (*p_ == '0')
            ++p_;
        else
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        const char* digitsEnd = p_;
        bool integer = true;
        if (p_ < end_ && *p_ == '.') {
            integer = false;
            if (++p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            if (++p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        if (integer) {
            const char* first = start + (negative ? 1 : 0);
            if (digitsEnd - first > 18) return false;
            uint64_t v = 0;
            for (const char* d = first; d < digitsEnd; ++d) v = v * 10 + static_cast<uint64_t>(*d - '0');
            if (negative)
                out = -static_cast<int64_t>(v);
            else
                out = v;
            return true;
        }
        double v = 0;
        const auto [stop, ec] = std::from_chars(start, p_, v);
        if (ec != std::errc() || stop != p_) return false;
        out = v;
        return true;
    }
};

}  // namespace

bool ReadJsonQuickly(std::string_view text, Json& out) { return QuickReader(text).Document(out); }

}  // namespace ws::scene
