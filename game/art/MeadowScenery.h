// Fills a level with the meadow: terrain, far hills, the pond with its reeds, the hunter's
// stand, trees, bushes and rocks scattered from a seed, and grass in three layers that are
// shown as the quality level rises (0: the first, 2: all three). A level that places the
// terrain, hills, stand and pond itself, with their colliders, turns `ground` off and keeps
// the rest.
#pragma once

#include <vector>

#include "platform/component.h"

namespace ws::art {

class MeadowScenery final : public Component {
public:
    static void Reflect(TypeBuilder<MeadowScenery>& t);

    int seed = 1;
    int trees = 110;
    int bushes = 60;
    int rocks = 45;
    bool grass = true;
    bool ground = true;  // terrain, hills, stand and pond

    void Awake() override;
    void Update() override;

private:
    void Place(const std::string& name, const std::string& mesh, Vector3 pos, float yaw, float scale,
               Transform* parent, const std::string& material = "Scenery");
    std::vector<Ref<GameObject>> grassTiers_;
    int shownQuality_ = -1;
};

}  // namespace ws::art
