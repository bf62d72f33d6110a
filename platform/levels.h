// The level table (content/levels.json): one row per level, in scene-list order, so row n
// describes scene "Level" + n. The level scenes are built from it, and the main menu reads
// it for its mission table, so the two always agree.
#pragma once

#include <string>

namespace ws {

struct LevelRow {
    int number = 0;      // 1-based; 0 marks a row that is not in the table
    std::string ground;  // the base scene the level is built on
    float timer = 0;     // seconds
    int hunt = 0;        // targets: birds hunted, points scored, birds fetched
    int points = 0;
    int fetched = 0;
    int birdsOnSight = 0;  // birds kept in the air
    bool redBirds = false;
    bool bonus = false;
};

namespace Levels {
int count();
// Row of level number n (1..count()); any other n gives an empty row with number 0.
LevelRow Row(int n);
}  // namespace Levels

}  // namespace ws
