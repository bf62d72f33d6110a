// The layer table and its file: {"layers": [32 names], "ignore": [[name, name]...]}, the
// second key optional. The file is this small and this fixed, so a few lines read it here
// rather than pulling the scene module's JSON in.
#include "platform/layers.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace ws::Layers {
namespace {

using Table = std::array<std::string, kCount>;
// For each layer, the layers its colliders meet.
using Matrix = std::array<uint32_t, kCount>;

// The position of a name is its layer number, so "Water" is layer 4. The six names given here
// leave the other slots as empty strings, and the table is built on the first call, whichever
// caller that is.
Table& Names() {
    static Table names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}

// Every bit starts set, so a pair of layers meets until an "ignore" entry clears it.
Matrix AllMeet() {
    Matrix m;
    m.fill(~0u);
    return m;
}

Matrix& Meets() {
    static Matrix meets = AllMeet();
    return meets;
}

// Unused slots hold empty strings, so an empty name is refused rather than matched to the first of
// them. With duplicate names the lowest index wins.
int IndexIn(const Table& t, std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (!name.empty() && t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

class Reader {
public:
    // Both the text and the source name are held without copying and must outlive the reader.
    Reader(std::string_view text, const std::string& source) : s_(text), source_(source) {}

    // Fills `out` and `meets` as it reads, so after a failure they may be half written; `Parse`
    // passes in locals for that reason.
    bool ReadTable(Table& out, Matrix& meets) {
        if (!Expect('{') || !ReadString(key_)) return false;
        if (key_ != "layers") return Fail("expected the key \"layers\"");
        if (!Expect(':') || !Expect('[')) return false;
        size_t n = 0;
        if (!Peek(']')) {
            do {
                std::string name;
                if (!ReadString(name)) return false;
                // Tested before the store, so one name too many is reported instead of written
                // past the array.
                if (n == out.size()) return Fail("expected 32 layer names, found more");
                out[n++] = std::move(name);
            } while (Accept(','));
        }
        if (!Expect(']')) return false;
        if (n != out.size()) return Fail("expected 32 layer names, found " + std::to_string(n));
        // Set before the optional key is looked for, so a file without "ignore" still yields a
        // complete matrix.
        meets = AllMeet();
        if (Accept(',')) {
            if (!ReadString(key_)) return false;
            if (key_ != "ignore") return Fail("expected the key \"ignore\"");
            // Pairs are looked up in the names just read, not in the table currently in force.
            if (!Expect(':') || !ReadPairs(out, meets)) return false;
        }
        if (!Expect('}')) return false;
        SkipSpace();
        if (pos_ != s_.size()) return Fail("expected the end of the file");
        return true;
    }
    const std::string& error() const { return error_; }

private:
    // [["Bird", "Bird"], ...]: pairs of layers whose colliders pass through each other.
    bool ReadPairs(const Table& names, Matrix& meets) {
        if (!Expect('[')) return false;
        if (Accept(']')) return true;
        do {
            int layer[2];
            if (!Expect('[')) return false;
            for (int i = 0; i < 2; ++i) {
                if (i == 1 && !Expect(',')) return false;
                std::string name;
                if (!ReadString(name)) return false;
                layer[i] = IndexIn(names, name);
                if (layer[i] < 0) return Fail("expected a layer name, got \"" + name + "\"");
            }
            if (!Expect(']')) return false;
            // Both rows are cleared to keep the matrix symmetric: for layers 4 and 5, row 4 loses
            // bit 5 and row 5 loses bit 4. A layer paired with itself loses its own bit, and a
            // repeated pair changes nothing.
            meets[static_cast<size_t>(layer[0])] &= ~(1u << layer[1]);
            meets[static_cast<size_t>(layer[1])] &= ~(1u << layer[0]);
        } while (Accept(','));
        return Expect(']');
    }

    void SkipSpace() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t'))
            ++pos_;
    }
    bool Peek(char c) {
        SkipSpace();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    bool Accept(char c) {
        if (!Peek(c)) return false;
        ++pos_;
        return true;
    }
    bool Expect(char c) { return Accept(c) || Fail(std::string("expected '") + c + "'"); }
    bool ReadString(std::string& out) {
        if (!Expect('"')) return false;
        out.clear();
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            // Without the cast, bytes of 0x80 and above would be negative where char is signed,
            // and UTF-8 names would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("expected '\"' before the line ends");
            if (c == '\\') {
                // A backslash ending the text leaves the loop with nothing left to read, so it is
                // reported below as an unclosed name.
                if (pos_ >= s_.size()) break;
                char e = s_[pos_++];
                switch (e) {
                    case '"':
                    case '\\':
                    case '/':
                        out += e;
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    default:
                        return Fail("expected a simple escape (\\\" \\\\ \\/ \\n \\t)");
                }
            } else {
                out += c;
            }
        }
        if (pos_ >= s_.size()) return Fail("expected '\"' to close the name");
        ++pos_;
        return true;
    }
    // Works out line and column from `pos_` only when something fails, both counted from 1 and
    // columns in bytes. With an opening brace, a newline, a space and then x, the missing quote is
    // reported at 2:2. Returning false lets callers report and give up in one expression.
    bool Fail(const std::string& what) {
        size_t line = 1, col = 1;
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
            if (s_[i] == '\n')
                ++line, col = 1;
            else
                ++col;
        }
        error_ = source_ + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what;
        return false;
    }

    std::string_view s_;
    const std::string& source_;
    size_t pos_ = 0;
    std::string key_, error_;
};

}  // namespace

int NameToLayer(std::string_view name) { return IndexIn(Names(), name); }

bool Meet(int a, int b) {
    // A layer outside the table meets everything; this also keeps the index and the shift below in
    // range.
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return true;
    return (Meets()[static_cast<size_t>(a)] >> b) & 1u;
}

std::string LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Names()[static_cast<size_t>(layer)] : std::string();
}

LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m{0};
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) m.value |= 1u << l;
    return m;
}

// Reads into locals and replaces names and matrix together only on success, so a bad file leaves
// the current layers as they were.
bool Parse(std::string_view json, const std::string& source, std::string* error) {
    Table t;
    Matrix meets;
    Reader r(json, source);
    if (!r.ReadTable(t, meets)) {
        if (error) *error = r.error();
        return false;
    }
    Names() = std::move(t);
    Meets() = meets;
    return true;
}

bool Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lasts until `Parse` returns, long enough for the reader's view of it.
    // An empty file fails there for want of its opening brace.
    return Parse(text.str(), path, error);
}

}  // namespace ws::Layers
