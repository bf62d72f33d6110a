/*
 * A hit restarts a countdown in real seconds, and the canvas group's alpha is what is left of it
 * as a share of showFor. Hit reaches the mark through the instance that Awake sets; Show refills
 * the countdown and Update runs it down to zero.
 */
#include "game/hunt/HitMark.h"

#include <algorithm>

#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui.h"

void HitMark::Reflect(ws::TypeBuilder<HitMark>& t) {
    t.field("showFor", &HitMark::showFor)
        .field("normalColor", &HitMark::normalColor)
        .field("redColor", &HitMark::redColor)
        .field("hitSound", &HitMark::hitSound);
}

void HitMark::Hit(bool redBird) {
    if (HitMark* mark = instance.get()) mark->Show(redBird);
}

void HitMark::Awake() {
    instance = this;
    Apply();
}

void HitMark::Show(bool redBird) {
    left_ = showFor;
    const ws::Color colour = redBird ? redColor : normalColor;
    // The mark is drawn by the images below this object (its strokes).
    for (ws::Image* stroke : GetComponentsInChildren<ws::Image>()) stroke->color = colour;
    if (ws::AudioSource* sound = hitSound.get()) {
        sound->pitch = ws::Random::Range(0.94f, 1.06f);
        sound->Play();
    }
    Apply();
}

void HitMark::Update() {
    if (left_ <= 0) return;
    left_ = std::max(0.0f, left_ - ws::Time::unscaledDeltaTime());
    Apply();
}

void HitMark::Apply() {
    // With showFor at 0.35 and 0.07 seconds left the alpha is 0.2; a showFor of zero hides the
    // mark instead of dividing by it.
    if (auto* group = GetComponent<ws::CanvasGroup>())
        group->alpha = showFor > 0 ? std::clamp(left_ / showFor, 0.0f, 1.0f) : 0.0f;
}
