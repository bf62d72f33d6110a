// The mark at the crosshair that tells the player a shot brought a bird down: it shows at
// once, in the hit bird's colour of warning, and fades out over a moment of real time, so it
// plays out while the game is slowed; the hit sound plays with it.
#pragma once

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"

class HitMark : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<HitMark>& t);

    float showFor = 0.35f;  // seconds from full to gone
    ws::Color normalColor = ws::Color::white();
    ws::Color redColor{1, 0.25f, 0.2f, 1};  // a red bird was hit
    ws::Ref<ws::AudioSource> hitSound;      // played on every mark, if set

    inline static ws::Ref<HitMark> instance;

    // Shows the mark on the live instance; nothing when there is none.
    static void Hit(bool redBird);

    void Awake() override;
    void Update() override;

    float left() const { return left_; }

private:
    void Show(bool redBird);
    void Apply();
    float left_ = 0;  // seconds the mark still shows
};
