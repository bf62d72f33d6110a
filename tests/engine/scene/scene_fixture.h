// A throwaway content folder and an engine with the scene files on it, for the components
// of scene_types.h.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene_files.h"
#include "platform/gameobject.h"
#include "platform/transform.h"
#include "tests/engine/scene/scene_types.h"

namespace wstest {

class SceneTest : public ::testing::Test {
protected:
    SceneTest();
    ~SceneTest() override;

    void Write(const std::string& relPath, const std::string& text);
    // Loads at once; on failure returns false and fills `error`.
    bool Load(const std::string& name, std::string* error = nullptr);
    // An object of the active scene by path from its roots, inactive ones included.
    ws::GameObject* Find(const std::string& path) const;
    template <typename T>
    T* Get(const std::string& path) const {
        ws::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    std::filesystem::path dir_;
    ws::Engine engine_;
    ws::SceneFiles* files_ = nullptr;
};

// An object among `roots` by path, inactive ones included.
ws::GameObject* FindIn(const std::vector<ws::GameObject*>& roots, const std::string& path);

}  // namespace wstest
