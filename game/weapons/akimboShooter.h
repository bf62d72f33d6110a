// Two pistols, one in each hand, firing in turn: each side has its own muzzle, case
// ejector, shot sound and firing clip, and `fireleft` says which side fires next.
#pragma once

#include "game/weapons/FirearmScript.h"

class akimboShooter : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<akimboShooter>& t);

    ws::Ref<ws::GameObject> leftmuzzle, rightmuzzle;
    ws::Ref<ws::Transform> leftshellPos, rightshellPos;
    std::shared_ptr<ws::AudioClip> leftfireSound, rightfireSound;
    std::shared_ptr<ws::AnimationClip> leftfireAnim, rightfireAnim;
    bool fireleft = false;  // the left pistol fires next

    void fire() override;
};
