// Headless hunts with each melee and fire weapon chosen in the shop: the weapon comes out,
// acts when fire is held at a bird, and the run tells what it reached. The level's birds
// fly 30 and more metres out, beyond a blade's two metres, the flames' few and the bottle's
// throw, so none is scored: the log says why.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>

#include "run_binary.h"

using wstest::JsonField;
using wstest::RunWingshot;

namespace {

// The shop's index of the weapon object named `name`, read from the player's inventory.
int WeaponIndex(const std::string& name) {
    std::ifstream in(std::string(WS_CONTENT_DIR) + "/prefabs/Player.json");
    const nlohmann::json player = nlohmann::json::parse(in);
    for (const auto& c : player["components"])
        if (c["type"] == "weaponselector") {
            const auto& list = c["Weapons"];
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].get<std::string>() == "Player/Main Camera/Weapons/" + name)
                    return static_cast<int>(i);
        }
    return -1;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct WeaponRun {
    const char* object;
    const char* shows;  // the log line that tells what the weapon reached
};
void PrintTo(const WeaponRun& w, std::ostream* os) { *os << w.object; }

class MeleePlay : public wstest::TempDirTest, public ::testing::WithParamInterface<WeaponRun> {};

TEST_P(MeleePlay, HeldAtAFarBirdTheWeaponActsAndTellsWhyItScoresNothing) {
    const WeaponRun w = GetParam();
    const int index = WeaponIndex(w.object);
    ASSERT_GE(index, 5) << w.object << " is a shop gun after the first five";
    const std::string data = DataDir("data");
    auto set = RunWingshot({"prefs", "--data-dir", data, "set", "GunSelected2", std::to_string(index)});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const std::string script = Script("hold.json", R"({"steps": [
        {"at": 0.5, "aim": {"tag": "Bird", "red": false}},
        {"at": 2.0, "hold": "Fire1", "for": 3.0}
    ]})");
    const std::string log = dir_ + "/run.log";
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--seconds", "6", "--seed", "5", "--script",
                          script, "--summary", "--data-dir", data, "--log", log});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string lines = Slurp(log);
    EXPECT_NE(lines.find(w.shows), std::string::npos) << lines;
    EXPECT_EQ(lines.find("Firing Bullet"), std::string::npos) << "no shot ray";
    EXPECT_EQ(JsonField(r.out, "hunted"), "0") << r.out;
    EXPECT_EQ(JsonField(r.out, "shots"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, MeleePlay,
    ::testing::Values(WeaponRun{"Flamethrower", "flamethrower: burning"},
                      WeaponRun{"Knife", "melee strike: nothing within 2.0 m"},
                      WeaponRun{"BaseballBat", "melee strike: nothing within 2.0 m"},
                      WeaponRun{"Chainsaw", "chainsaw: cutting"},
                      WeaponRun{"Flashlight", "melee strike: nothing within 2.0 m"},
                      WeaponRun{"Molotov", "fire bottle: burst at"}),
    [](const auto& info) { return std::string(info.param.object); });

}  // namespace
