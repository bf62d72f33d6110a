// Reading content files, and the quick JSON reading against the library's parser: what it
// reads comes out exactly as the library has it (types included), and what it is unsure of
// it leaves to the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/scene_doc.h"

namespace {

using ws::scene::Json;

// Equal in value and in kind: 1, 1u and 1.0 compare equal in the library, but read back
// differently by the scene's field writers.
::testing::AssertionResult Same(const Json& a, const Json& b, const std::string& at = "$") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " against " << b.type_name();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member count";
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key())
                return ::testing::AssertionFailure() << at << ": key " << ia.key() << " against " << ib.key();
            if (auto r = Same(ia.value(), ib.value(), at + "." + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": length";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

struct Case {
    const char* name;
    std::string text;
    bool quick;  // read here, not left to the library
};

TEST(JsonQuick, ReadsLikeTheLibraryOrLeavesTheTextToIt) {
    const Case cases[] = {
        {"Everything it reads", " {\"a\": [true, false, null, \"x\\n\\\"y\\/\\\\\\t\"], \"b\": {}, \"c\": []}\n", true},
        {"IntegerKinds", "[0, -0, 7, -7, 123456789012345678, -123456789012345678]", true},
        {"Floats", "[1.5, -0.25, 1e2, 2E-3, 1.25e+2, 0.1, 3.4028234663852886e38]", true},
        {"RepeatedKeyKeepsItsPlace", "{\"a\": 1, \"b\": 2, \"a\": {\"c\": 3}}", true},
        {"ScalarDocument", "  \"alone\"  ", true},
        {"LongInteger", "18446744073709551615", false},
        {"UnicodeEscape", "\"\\u00e9\"", false},
        {"NonAsciiByte", "\"caf\xc3\xa9\"", false},
        {"Overflow", "1e999", false},
        {"Underflow", "1e-999", false},
        {"Deep", std::string(300, '[') + std::string(300, ']'), false},
        {"MissingValue", "{\"a\": }", false},
        {"TrailingComma", "[1, 2,]", false},
        {"MissingColon", "{\"a\" 1}", false},
        {"LeadingZero", "01", false},
        {"BareFraction", "1.", false},
        {"BareDot", ".5", false},
        {"LoneMinus", "-", false},
        {"CutWord", "tru", false},
        {"OpenString", "\"abc", false},
        {"ControlInString", "\"a\tb\"", false},
        {"TrailingText", "{} x", false},
        {"Empty", "", false},
        {"Comment", "/* note */ {}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json quick;
        const bool read = ws::scene::ReadJsonQuickly(c.text, quick);
        EXPECT_EQ(read, c.quick);
        if (read) {
            EXPECT_TRUE(Same(quick, Json::parse(c.text)));
        }
    }
}

// Every shipped file: the same documents, and the quick reading for all but the few files
// it leaves to the library (text beyond ASCII), so that content does not silently fall back.
TEST(JsonQuick, ReadsTheShippedContentAsTheLibraryDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(WS_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        const std::string text = buf.str();
        bool ascii = true;
        for (unsigned char ch : text) ascii = ascii && ch < 0x80;
        Json quick;
        const bool read = ws::scene::ReadJsonQuickly(text, quick);
        EXPECT_EQ(read, ascii && text.find("\\u") == std::string::npos);
        if (read) {
            EXPECT_TRUE(Same(quick, Json::parse(text)));
        }
    }
    EXPECT_GT(files, 0) << "no content found in " << WS_CONTENT_DIR;
}

// A file is read whole however long it is; one that is missing or is a folder is named as
// unreadable, not as malformed.
TEST(JsonFile, ReadsWholeFilesAndNamesTheOnesThatCannotBeRead) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / "json_file_test";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "folder.json");
    std::string big = "[";
    for (int i = 0; i < 20000; ++i) big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\"";
    big += "]";
    ASSERT_GT(big.size(), 100000u);  // several of the reader's chunks
    for (const std::string& text : {std::string("{}"), std::string(" [1, 2.5, \"x\"] "), big}) {
        std::ofstream(root / "doc.json", std::ios::binary) << text;
        EXPECT_TRUE(Same(ws::scene::ReadJsonFile(root.string(), "doc.json"), Json::parse(text)));
    }
    for (const char* rel : {"missing.json", "folder.json"}) {
        SCOPED_TRACE(rel);
        try {
            ws::scene::ReadJsonFile(root.string(), rel);
            ADD_FAILURE() << "read";
        } catch (const ws::scene::SceneError& e) {
            EXPECT_EQ(e.message, std::string(rel) + ": cannot be read");
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
