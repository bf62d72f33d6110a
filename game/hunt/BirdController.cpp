#include "game/hunt/BirdController.h"

#include "game/hunt/BirdsMoving.h"
#include "game/common/SavedKeys.h"
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/transform.h"

namespace {

std::vector<ws::Ref<ws::GameObject>> ChildrenOf(const ws::GameObject* parent) {
    std::vector<ws::Ref<ws::GameObject>> out;
    if (!parent) return out;
    for (ws::Transform* child : parent->transform()->children())
        out.emplace_back(child->gameObject());
    return out;
}

}  // namespace

void BirdController::Reflect(ws::TypeBuilder<BirdController>& t) {
    t.field("middlePoints", &BirdController::middlePoints)
        .field("totalMiddlePoints", &BirdController::totalMiddlePoints)
        .field("insMainPoints", &BirdController::insMainPoints)
        .field("listBirds", &BirdController::listBirds)
        .field("noOfBirdsOnSight", &BirdController::noOfBirdsOnSight)
        .field("suddenBird", &BirdController::suddenBird)
        .operation("StartBirds", &BirdController::StartBirds)
        .operation("InsBirdNow", &BirdController::InsBirdNow);
}

void BirdController::Awake() { instance = this; }

// The first wave goes out once the level is live, so the birds land in the level's scene.
void BirdController::Start() {
    totalMiddlePoints = ChildrenOf(middlePoints.get());
    finalPoints1 = ChildrenOf(insMainPoints.size() > 0 ? insMainPoints[0].get() : nullptr);
    finalPoints2 = ChildrenOf(insMainPoints.size() > 1 ? insMainPoints[1].get() : nullptr);
    DrawSide();
    StartBirds();
}

void BirdController::StartBirds() {
    for (int i = 0; i < noOfBirdsOnSight; ++i) SendOneBird();
}

void BirdController::InsBirdNow() {
    DrawSide();
    SendOneBird();
}

// 0..100 enters at side 1 (101 chances in 200), 101..199 at side 2; the exit is always the
// second point of the side opposite to the entry.
void BirdController::DrawSide() {
    int r = ws::Random::Range(0, 200);
    int side = r > 100 ? 1 : 0;
    const auto& exitSide = side == 1 ? finalPoints1 : finalPoints2;
    // A side without an exit point leaves the current side and exit as they are.
    if (exitSide.size() < 2) return;
    randomIns = side;
    finalpointObject = exitSide[1];
}

void BirdController::SendOneBird() {
    int selected = ws::Prefs::GetInt(SavedKeys::Key::BirdSelected);
    if (listBirds.empty()) return;
    if (selected < 0 || selected >= static_cast<int>(listBirds.size())) {
        // A saved bird this level does not have: the first bird type flies instead.
        if (!warnedSelection_)
            ws::Log::Warning("spawner: no bird type " + std::to_string(selected) + ", sending bird type 0");
        warnedSelection_ = true;
        selected = 0;
    }
    ws::GameObject* templ = listBirds[static_cast<size_t>(selected)].get();
    const auto& entries = randomIns != 0 ? finalPoints2 : finalPoints1;
    if (!templ || entries.size() < 2 || totalMiddlePoints.empty() || !finalpointObject) return;

    int count = static_cast<int>(entries.size());
    ws::GameObject* at = entries[static_cast<size_t>(ws::Random::Range(0, count))].get();
    ws::GameObject* facing = entries[static_cast<size_t>(ws::Random::Range(0, count))].get();
    if (!at || !facing) return;
    ws::GameObject* bird =
        ws::Instantiate(templ, at->transform()->position(), facing->transform()->rotation());
    int middle = ws::Random::Range(0, static_cast<int>(totalMiddlePoints.size()));
    if (!bird) return;
    if (auto* moving = bird->GetComponent<BirdsMoving>()) {
        moving->point1 = totalMiddlePoints[static_cast<size_t>(middle)];
        moving->point2 = finalpointObject;
    }
}
