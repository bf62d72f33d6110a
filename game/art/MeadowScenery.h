// Fills a level with its hunting ground (`look`: "Meadow", "Wetland", "Autumn", "Highland",
// "Canyon"): terrain, far hills, the pools with their reeds, the hunter's stand, the trees,
// bushes and rocks of that ground scattered from a seed, and grass in three layers that are
// shown as the quality level rises (0: the first, 2: all three). A level that places the
// terrain, hills, stand and pools itself, with their colliders, turns `ground` off and keeps
// the rest. `clearField` keeps trees and rocks out of the field in front of the stand where
// the birds fly and fall, so that the dog's straight runs meet nothing solid.
#pragma once

#include <string>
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
    bool ground = true;  // terrain, hills, stand and pools
    std::string look = "Meadow";
    bool clearField = false;

    void Awake() override;
    void Update() override;

private:
    void Place(const std::string& name, const std::string& mesh, Vector3 pos, float yaw, float scale,
               Transform* parent, const std::string& material = "Scenery");
    std::vector<Ref<GameObject>> grassTiers_;
    int shownQuality_ = -1;
};

}  // namespace ws::art
