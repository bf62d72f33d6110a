// Every gun of the firearm family in a headless level, carried as the shop's choice and
// handled by the autopilot: it fires, and its shots bring down birds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "run_binary.h"

namespace {

using wstest::JsonField;
using wstest::RunWingshot;

// The gun index of the weapon object `name` in the player prefab's inventory.
int GunIndex(const std::string& name) {
    std::ifstream in(std::string(WS_CONTENT_DIR) + "/prefabs/Player.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto player = nlohmann::json::parse(text.str());
    for (const auto& c : player["components"])
        if (c["type"] == "weaponselector") {
            const auto& weapons = c["Weapons"];
            for (size_t i = 0; i < weapons.size(); ++i)
                if (weapons[i].get<std::string>() == "Player/Main Camera/Weapons/" + name)
                    return static_cast<int>(i);
        }
    return -1;
}

int Int(const std::string& json, const std::string& key) {
    const std::string v = JsonField(json, key);
    return v.empty() ? -1 : std::stoi(v);
}

class FirearmRun : public wstest::TempDirTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirearmRun, TheBotFiresTheGunAndHitsABird) {
    const int gun = GunIndex(GetParam());
    ASSERT_GE(gun, 0) << GetParam() << " is not in the player's weapon list";
    const std::string data = DataDir("data");
    auto set = RunWingshot({"prefs", "--data-dir", data, "set", "GunSelected2", std::to_string(gun)});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    auto r = RunWingshot({"--headless", "--scene", "Level2", "--seconds", "30", "--bot", "--seed", "3",
                          "--summary", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(Int(r.out, "shots"), 0) << r.out;
    EXPECT_GE(Int(r.out, "hunted"), 1) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Family, FirearmRun,
                         ::testing::Values("AkimboPistols", "Blaster", "Machinegun", "Minigun", "Revolver",
                                           "Shield", "Shotgun", "Sniper", "Thumper"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
