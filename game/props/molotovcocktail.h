// The thrown fire bottle: on its first contact with anything it breaks, leaving its blaze
// (`explosion`) and its shards (`brokenmodel`) where it struck.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

class molotovcocktail : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<molotovcocktail>& t);

    ws::Ref<ws::GameObject> explosion;    // template
    ws::Ref<ws::GameObject> brokenmodel;  // template
    bool broken = false;

    void OnCollisionEnter(const ws::Collision& other) override;
};
