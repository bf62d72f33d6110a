// The floating-point from_chars the browser build's library lacks behaves as the standard one
// it stands in for, checked against this compiler's own.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/compat/charconv.h"

namespace {

TEST(Compat, FloatingFromCharsAgreesWithTheStandardLibrary) {
    // The list covers the edges of the standard's rules: "12abc" parses 12 and stops after two
    // characters, while a leading space or plus sign is refused rather than skipped.
    const char* cases[] = {"0",    "-0",     "1.5",   "-2.25e3", ".5",    "5.",  "1e-5", "12abc",
                           " 1",   "+1",     "",      "-",       "abc",   "inf", "-inf", "nan",
                           "0x1p3", "1e400", "-1e400", "1e-400", "3.4e39", "1e38"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const char* end = text + std::char_traits<char>::length(text);
        // Both start from the same value, but results are compared only on success; for a refused
        // or out-of-range text only the error codes must match.
        double want = 7, got = 7;
        auto a = std::from_chars(text, end, want);
        auto b = ws::compat::FromChars(text, end, got);
        EXPECT_EQ(b.ec, a.ec);
        if (a.ec == std::errc()) {
            EXPECT_EQ(b.ptr - text, a.ptr - text);
            // NaN compares unequal to itself, so it needs its own check.
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                EXPECT_EQ(got, want);
            }
        }
        // The float overload has its own range: "3.4e39" fits a double but overflows a float,
        // while "1e38" fits both.
        float wantF = 7, gotF = 7;
        auto c = std::from_chars(text, end, wantF);
        auto d = ws::compat::FromChars(text, end, gotF);
        EXPECT_EQ(d.ec, c.ec);
        if (c.ec == std::errc() && !std::isnan(wantF)) {
            EXPECT_EQ(gotF, wantF);
        }
    }
}

}  // namespace
