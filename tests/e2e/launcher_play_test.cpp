// Each of the bow and the launchers, chosen in the shop's saved selection, hunts in a
// headless level: the bot fires it and hits birds. A bolt or a slug flies for a good part
// of a second, so the bot hunts with them only if it leads the bird by the round's flight:
// aimed at the bird itself, it downs one or two in the time.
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

struct Launcher {
    const char* object;
    int hunted;  // at least, in the 25 s
};

class LauncherPlay : public wstest::TempDirTest, public ::testing::WithParamInterface<Launcher> {};

TEST_P(LauncherPlay, TheBotHuntsWithIt) {
    const int index = WeaponIndex(GetParam().object);
    ASSERT_GE(index, 0) << GetParam().object << " is not in the weapon list";
    const std::string data = DataDir("d");
    auto set = RunWingshot({"prefs", "--data-dir", data, "set", "GunSelected2", std::to_string(index)});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--seconds", "25", "--bot", "--seed", "3",
                          "--summary", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(std::stoi(JsonField(r.out, "hunted")), GetParam().hunted) << r.out;
    EXPECT_EQ(r.err.find("arning"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Weapons, LauncherPlay,
                         ::testing::Values(Launcher{"Bow", 1}, Launcher{"Crossbow", 5},
                                           Launcher{"RPG", 1}, Launcher{"Pulser", 1},
                                           Launcher{"Slugger", 5}, Launcher{"Remoter", 1}),
                         [](const auto& info) { return std::string(info.param.object); });

}  // namespace
