#include "game/level/SimpleTimer.h"

#include <cmath>
#include <string>

#include "game/common/Kept.h"
#include "game/level/GamePlayController.h"
#include "platform/time.h"
#include "platform/ui.h"

void SimpleTimer::Reflect(ws::TypeBuilder<SimpleTimer>& t) {
    t.field("targetTime", &SimpleTimer::targetTime).field("oneTime", &SimpleTimer::oneTime);
}

void SimpleTimer::Start() { oneTime = true; }

void SimpleTimer::Update() {
    if (!oneTime) return;
    targetTime -= ws::Time::deltaTime();
    // Whole seconds, rounded down: a long last step can show -1 in the final frame.
    if (auto* text = KeptComponent(text_, gameObject())) {
        const auto seconds = static_cast<long long>(std::floor(targetTime));
        if (shown_.empty() || seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            shown_ = std::to_string(seconds);
        }
        if (text->text != shown_) text->text = shown_;
    }
    if (targetTime < 1.0f) {
        if (GamePlayController::instance) GamePlayController::instance->LevelClear();
        oneTime = false;
    }
}
