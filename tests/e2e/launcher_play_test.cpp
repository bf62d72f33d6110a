// Each of the bow and the launchers, chosen in the shop's saved selection, hunts in a
// headless level: the bot fires it and hits at least one bird.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"

using wstest::JsonField;
using wstest::RunWingshot;

namespace {

// The weapon's place in the player's weapon list, as the saved selection names it.
int WeaponIndex(const std::string& object) {
    std::ifstream in(std::string(WS_CONTENT_DIR) + "/prefabs/Player.json");
    const nlohmann::json player = nlohmann::json::parse(in);
    for (const auto& c : player["components"]) {
        if (c["type"] != "weaponselector") continue;
        const auto& list = c["Weapons"];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get<std::string>() == "Player/Main Camera/Weapons/" + object) return static_cast<int>(i);
    }
    return -1;
}

class LauncherPlay : public wstest::TempDirTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LauncherPlay, TheBotHuntsWithIt) {
    const int index = WeaponIndex(GetParam());
    ASSERT_GE(index, 0) << GetParam() << " is not in the weapon list";
    const std::string data = DataDir("d");
    auto set = RunWingshot({"prefs", "--data-dir", data, "set", "GunSelected2", std::to_string(index)});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--seconds", "25", "--bot", "--seed", "3",
                          "--summary", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(std::stoi(JsonField(r.out, "hunted")), 1) << r.out;
    EXPECT_EQ(r.err.find("arning"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Weapons, LauncherPlay,
                         ::testing::Values("Bow", "Crossbow", "RPG", "Pulser", "Slugger", "Remoter"));

}  // namespace
