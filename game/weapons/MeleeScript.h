// The hand-held blades and clubs (knife, bat, torch): no magazine and no shot ray. Each
// press of fire swings one of the weapon's swings at random with one of its swing sounds,
// and a moment into the swing strikes through the shot resolution's melee ray, which
// reaches only as far as the weapon's `range`. A bird struck within reach is scored as a
// hit of this weapon (once: a scored bird is no longer a bird to score).
#pragma once

#include <memory>
#include <vector>

#include "game/weapons/FirearmScript.h"

class MeleeScript : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<MeleeScript>& t);
    static void EnsureReflected();

    static constexpr float kMeleeSpeed = 2;
    static constexpr float kMeleeRange = 2;

    MeleeScript();

    std::vector<std::shared_ptr<ws::AnimationClip>> attackAnims;  // the swings
    std::vector<std::shared_ptr<ws::AudioClip>> attackSounds;     // one at random per swing
    std::shared_ptr<ws::AudioClip> hitSound;                      // a strike that met something
    float firedelay = 0.2f;  // seconds from the start of a swing to its strike
    int strikes = 0;         // strikes that met something in reach

    void fire() override;
    std::string ShopFigures() const override;

protected:
    // A blade or club takes no aimed pose ("Aim" is the knife's style switch).
    bool ReadsAim() const override { return false; }
    bool CountsRounds() const override { return false; }
    // The swings to pick from now (the knife's depend on its hand style).
    virtual const std::vector<std::shared_ptr<ws::AnimationClip>>& Swings() const {
        return attackAnims;
    }

private:
    ws::Routine Strike(float delay);
};

// Plays `clip` from its start on `player` at `speed`.
void PlayAt(ws::Animation* player, const std::shared_ptr<ws::AnimationClip>& clip, float speed);
// Loops the idle clip on its own player (not the weapon's, whose playing clip holds back
// the next swing or shot) at `speed`, unless it already plays.
void KeepIdle(ws::Animation* player, const std::shared_ptr<ws::AnimationClip>& clip, float speed);
