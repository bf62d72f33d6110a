// The practice range played headless through the binary: a shot barrel goes up, and the
// visit leaves the saved data as it found it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "run_binary.h"

using wstest::JsonField;
using wstest::RunWingshot;

namespace {

class RangePlay : public wstest::TempDirTest {};

TEST_F(RangePlay, AShotBarrelGoesUpAndNothingIsSaved) {
    std::string script = Script("range.json", R"({"steps": [
        {"at": 0.5, "aim": {"name": "Barrel3"}},
        {"at": 2.0, "hold": "Fire1", "for": 2.0}
    ]})");
    const std::string log = dir_ + "/range.log";
    auto r = RunWingshot({"--headless", "--scene", "Range", "--seconds", "6", "--seed", "5",
                          "--script", script, "--log", log, "--data-dir", DataDir("data"),
                          "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Barrel3 broke"), std::string::npos) << text.str();
    EXPECT_GE(std::stoi(JsonField(r.out, "shots")), 2) << r.out;
    EXPECT_EQ(JsonField(r.out, "hunted"), "0") << r.out;
    EXPECT_EQ(JsonField(r.out, "prefs"), "{}") << r.out;
}

}  // namespace
