// The shipped level table and every scene it makes, built with every type the game has.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "engine/scene/scene_files.h"
#include "game/level/TutorialLevel.h"
#include "platform/camera.h"

TEST(ShippedLevels, EveryLevelOfTheTableBuilds) {
    wsapp::RegisterAllTypes();
    wsapp::Game game{std::make_unique<ws::Engine>()};
    ws::Engine& engine = *game.engine;
    std::string error;
    ASSERT_TRUE(wsapp::AddModules(game, ws::ContentRoot(), error)) << error;
    ws::SceneFiles* files = game.scenes;
    const auto& rows = files->levels();
    ASSERT_EQ(rows.size(), 40u);
    ASSERT_EQ(engine.sceneList().size(), 42u);
    EXPECT_EQ(engine.sceneList()[0], "MainMenu");
    EXPECT_EQ(engine.sceneList()[40], "Level40");
    EXPECT_EQ(engine.sceneList()[41], "Range");  // after the levels, never in their places

    for (const ws::LevelRow& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.number));
        bool bonus = r.number % 10 == 0;
        EXPECT_EQ(r.bonus, bonus);
        // Red birds from level 12 on, except on the bonus levels: those are a reward.
        EXPECT_EQ(r.redBirds, r.number >= 12 && !bonus);
        if (bonus) {
            EXPECT_FLOAT_EQ(r.timer, 200.0f);
        }
        if (r.number > 2 && !bonus && !rows[r.number - 2].bonus) {
            const ws::LevelRow& prev = rows[r.number - 2];
            EXPECT_GE(r.timer, prev.timer);
            EXPECT_GE(r.hunt, prev.hunt);
            EXPECT_GE(r.points, prev.points);
            EXPECT_GE(r.fetched, prev.fetched);
            EXPECT_GE(r.birdsOnSight, prev.birdsOnSight);
        }
    }
    EXPECT_GT(rows[38].hunt, rows[1].hunt);
    EXPECT_GT(rows[38].timer, rows[1].timer);
    EXPECT_GT(rows[38].birdsOnSight, rows[1].birdsOnSight);

    for (const std::string& name : engine.sceneList()) {
        ASSERT_TRUE(engine.LoadSceneNow(name, &error)) << name << ": " << error;
        EXPECT_NE(ws::Camera::main(), nullptr) << name << " has no main camera";
        // The guide is the first level's alone, with every one of its panels.
        const TutorialLevel* guide = TutorialLevel::instance.get();
        EXPECT_EQ(guide != nullptr, name == "Level1") << name;
        if (guide) {
            ASSERT_EQ(guide->tutPanel.size(), size_t{TutorialLevel::kPanels});
            for (const auto& panel : guide->tutPanel) EXPECT_TRUE(panel) << name;
            EXPECT_TRUE(guide->openingHint);
        }
    }
}
