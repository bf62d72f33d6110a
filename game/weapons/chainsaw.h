// The chainsaw: while fire is held the chain runs (its texture scrolls along the bar) and
// everything the blade's collider touches takes damage each frame, `damage` a second; a
// bird it reaches is scored as a hit of this weapon. Idle, the engine ticks over and the
// saw shakes in the hand.
#pragma once

#include <memory>
#include <vector>

#include "game/weapons/FirearmScript.h"
#include "platform/renderer.h"

class chainsaw : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<chainsaw>& t);

    chainsaw();

    ws::Ref<ws::GameObject> blade;  // carries the blade's SphereCollider (a trigger)
    ws::LayerMask mask;             // what the blade cuts
    ws::Ref<ws::MeshRenderer> chain;
    // The chain's texture along the bar, one material a step of its scroll: the shown one
    // follows `panning` (0..1 of one tooth pitch).
    std::vector<std::shared_ptr<ws::Material>> chainFrames;
    float panning = 0;
    float panSpeed = 6;  // tooth pitches a second while cutting
    std::shared_ptr<ws::AnimationClip> idleAnim;
    float idleAnimSpeed = 0.2f;
    ws::Ref<ws::Animation> idler;  // plays idleAnim, apart from the cutting clip
    std::shared_ptr<ws::AudioClip> idleSound;  // the engine ticking over (a loop)
    bool cutting = false;                      // fire held this frame

    void fire() override;
    std::string ShopFigures() const override;
    void Update() override;
    void OnDisable() override;

protected:
    bool ReadsAim() const override { return false; }  // the saw cuts, it takes no aimed pose
    bool CountsRounds() const override { return false; }  // it runs as long as fire is held

private:
    bool wasCutting_ = false;
    void Cut(float seconds);
    void Sound(const std::shared_ptr<ws::AudioClip>& loop);
};
