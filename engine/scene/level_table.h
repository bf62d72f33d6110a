// content/levels.json: the rows of the level table and the map from each column to the
// component field it sets in the level scene.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_doc.h"
#include "platform/levels.h"

namespace ws::scene {

class LevelTable {
public:
    static constexpr const char* kFile = "levels.json";

    // Reads the table; throws SceneError naming the place of a fault.
    void Read(const std::string& root);
    const std::vector<LevelRow>& rows() const { return rows_; }
    // The scenes that follow the levels in the scene list, in order.
    const std::vector<std::string>& afterLevels() const { return afterLevels_; }

    // Sets row n's values on every component of each column's type in `tree`. A column
    // whose type is not registered is skipped; a registered type without the field throws.
    void Apply(int n, SceneTree& tree) const;

private:
    struct Column {
        std::string name;
        std::string type, field;  // empty: the column sets nothing in the scene
    };
    std::vector<Column> columns_;
    std::vector<LevelRow> rows_;
    std::vector<std::string> afterLevels_;
    Json raw_;  // the "levels" array, for the values and their places
};

}  // namespace ws::scene
