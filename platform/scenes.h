// The ordered scene list and loading: "MainMenu" at position 0, "Level"+n at position n.
// A load runs over a few frames behind the loading screen; the calling scene keeps running
// until the switch at the end of the frame in which the load completes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ws {

struct AsyncLoad {
    std::string scene;
    float progress = 0;  // 0..1
    bool isDone = false;
    bool failed = false;  // unknown scene or bad scene data: the game stays where it is
    // Whether the engine draws its own loading screen over the game; a scene that shows its
    // own loading panel while the load runs clears it.
    bool overlay = true;
};

namespace Scenes {
std::string activeName();
int activeIndex();  // position of the active scene in the list, -1 when not in it
int count();
std::string NameAt(int index);  // empty when out of range
int IndexOf(const std::string& name);  // -1 when unknown
std::shared_ptr<AsyncLoad> LoadAsync(const std::string& name);
std::shared_ptr<AsyncLoad> LoadAsync(int index);
// The load under way, if any (the loading screen draws its progress).
std::shared_ptr<AsyncLoad> current();
}  // namespace Scenes

}  // namespace ws
