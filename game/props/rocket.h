// A fired rocket: its motor pushes it forward every frame; the first thing it touches sets
// it off, leaving an explosion in its place. One that touches nothing burns out and is gone
// after `waitTime` seconds, without a bang.
#pragma once

#include "game/common/ProjectilePath.h"
#include "platform/component.h"
#include "platform/gameobject.h"

class rocket : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<rocket>& t);

    float speed = 100;
    ws::Ref<ws::GameObject> explosion;  // template
    float waitTime = 5;                 // scaled seconds

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const ws::Collision& c) override;

private:
    ProjectilePath path_;
    bool exploded_ = false;
    void Explode();
};
