/*
 * Moves the dog by its transform through three phases picked by two flags: roaming between
 * waypoints while startMoving is off, running to a bird while it is on, and returning to the
 * player once move2Player is on too. DogMouthObject records a bird and raises counterBird, and
 * StartMoving sends the dog out if counterDog is still behind. At the end of the trip CountFetch
 * raises counterDog and passes the count to the retrieval counter, the prefs and the weapon in
 * use.
 */
#include "game/hunt/DogAI.h"

#include <string>

#include "game/common/HookSlots.h"
#include "game/common/Kept.h"
#include "game/hunt/raycastfire.h"
#include "game/level/DogRetrieveBrid.h"
#include "game/level/GameManager.h"
#include "game/common/SavedKeys.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {

// The tint while the dog runs to a bird; CountFetch puts the button back to white.
const ws::Color kButtonBusy{0.5f, 0.5f, 0.5f, 1.0f};
const std::string kIdleClip = "idle1";
const std::string kRunClip = "run";

// The bow is a weapon of this module built on its own; the dog writes its fetched count
// into the live bow's registered "dogFetchedBirds", so neither needs the other's header.
void ReportToBow(int fetched) {
    const ws::TypeInfo* bowType = ws::FindType("bow");
    if (!bowType) return;
    const ws::FieldInfo* field = bowType->FindField("dogFetchedBirds");
    // The cast below writes through an int pointer, so a field of another kind must be turned away
    // here.
    if (!field || field->type->kind != ws::FieldKind::Int) return;
    ws::Component* bow = nullptr;
    ws::ForEachObject([&](ws::GameObject* go) {
        // The first match is kept, and a bow on an inactive object is passed over.
        if (!bow && go->activeInHierarchy()) bow = go->GetComponent(bowType);
    });
    if (bow) *static_cast<int*>(field->access(bow)) = fetched;
}

}  // namespace

void DogAI::Reflect(ws::TypeBuilder<DogAI>& t) {
    t.field("dogPoints", &DogAI::dogPoints)
        .field("homePoint", &DogAI::homePoint)
        .field("pastHome", &DogAI::pastHome)
        .field("randomPoints", &DogAI::randomPoints)
        .field("oneTime", &DogAI::oneTime)
        .field("birdHolding", &DogAI::birdHolding)
        .field("counterBird", &DogAI::counterBird)
        .field("counterDog", &DogAI::counterDog)
        .field("startMoving", &DogAI::startMoving)
        .field("move2Player", &DogAI::move2Player)
        .field("oneTime2", &DogAI::oneTime2)
        .field("birdMouth", &DogAI::birdMouth)
        .field("player", &DogAI::player)
        .field("dogButton", &DogAI::dogButton)
        .field("oneTime3", &DogAI::oneTime3)
        .operation("DogMouthObject", &DogAI::DogMouthObject)
        .operation("StartMoving", &DogAI::StartMoving)
        .operation("WalkAgain", &DogAI::WalkAgain)
        .operation("GameOver", &DogAI::GameOver)
        .operation("CallGameOver", &DogAI::CallGameOver);
}

void DogAI::Awake() {
    instance = this;
    bowWeapon = false;
    randomPoints = ws::Random::Range(0, static_cast<int>(dogPoints.size()));
    oneTime = true;
    player = ws::GameObject::FindWithTag("Player");
    birdHolding.assign(kBirdSlots, {});
    move2Player = false;
    oneTime2 = true;
    counterDog = 0;
    dogButton = ws::GameObject::Find("DogUnleashed");
    // The saved count restarts together with counterDog.
    ws::Prefs::SetInt(SavedKeys::Key::DogsFetchingUpdated, 0);
}

void DogAI::DogMouthObject(ws::GameObject* birdHold) {
    // Raised before the slot is chosen, because Update looks the bird up with the same
    // SlotOf(counterBird).
    counterBird += 1;
    if (birdHolding.size() < static_cast<size_t>(kBirdSlots)) birdHolding.resize(kBirdSlots);
    birdHolding[static_cast<size_t>(SlotOf(counterBird))] = birdHold;
}

void DogAI::StartMoving() {
    if (InTutorialLevel() && !oneTime3) {
        hooks.TutorialTimeScaleIncrease(2, false);
        oneTime3 = true;
    }
    ws::Log::Info("Starting Moving");
    // With 2 birds recorded and 1 fetched the dog sets off; with 2 and 2 it stays on its round.
    // Setting oneTime2 again lets the new trip be counted.
    if (counterDog < counterBird) {
        startMoving = true;
        oneTime2 = true;
    }
}

void DogAI::Update() {
    ws::Vector3 here = transform()->position();
    if (!startMoving) {
        // Also covers an empty waypoint list, where no index is valid.
        if (randomPoints < 0 || randomPoints >= static_cast<int>(dogPoints.size())) return;
        ws::GameObject* waypoint = dogPoints[static_cast<size_t>(randomPoints)].get();
        if (!waypoint) return;
        ws::Vector3 target = waypoint->transform()->position();
        if (ws::Vector3::Distance(here, target) > kAtWaypoint) {
            Approach(target);
        } else {
            // The dog stands here for many frames, and oneTime lets just one of them schedule
            // WalkAgain, which sets it again for the next stop.
            if (oneTime) {
                Invoke(&DogAI::WalkAgain, kWaypointRest);
                oneTime = false;
            }
            PlayClip(kIdleClip);
        }
    } else if (!move2Player) {
        // Looked up anew each frame, so a bird recorded while the dog is still on its way out
        // becomes its new target.
        size_t slot = static_cast<size_t>(SlotOf(counterBird));
        ws::GameObject* bird = slot < birdHolding.size() ? birdHolding[slot].get() : nullptr;
        if (!bird) return;
        ws::Vector3 target = bird->transform()->position();
        if (ws::Vector3::Distance(here, target) > kAtBird) {
            Approach(target);
            SetButton(false, kButtonBusy);
        } else {
            move2Player = true;
            // Without a home point that leg counts as done already, and the dog heads straight for
            // the player.
            pastHome = !homePoint;
        }
    } else {
        if (!player) return;
        ws::Vector3 target = player->transform()->position();
        if (!pastHome && homePoint) {
            ws::Vector3 home = homePoint->transform()->position();
            if (ws::Vector3::Distance(here, home) > kAtWaypoint) {
                if (birdMouth) birdMouth->SetActive(true);
                Approach(home);
                return;
            }
            // Latched, so the dog does not turn back to the home point once it moves out of its
            // radius on the way to the player.
            pastHome = true;
        }
        // The stopping distance depends on the route: a dog with a home point stops at
        // kAtHunterOverRail from the player, one without at kAtWaypoint.
        if (ws::Vector3::Distance(here, target) > (homePoint ? kAtHunterOverRail : kAtWaypoint)) {
            if (birdMouth) birdMouth->SetActive(true);
            Approach(target);
        } else {
            if (birdMouth) birdMouth->SetActive(false);
            // With both flags down, the next frame continues the round towards the waypoint drawn
            // earlier.
            startMoving = false;
            move2Player = false;
            if (oneTime2) CountFetch();
        }
    }
}

void DogAI::CountFetch() {
    counterDog += 1;
    // Done before the counter is looked up, so the button works again even in a scene that has no
    // counter.
    SetButton(true, ws::Color::white());
    DogRetrieveBrid* counter = DogRetrieveBrid::instance.get();
    if (!counter) return;
    counter->UpdateRetrievedBirds(counterDog);
    ws::Prefs::SetInt(SavedKeys::Key::DogsFetchingUpdated, counterDog);
    // The count goes to one weapon: the bow through the type registry, otherwise the live
    // raycastfire.
    if (bowWeapon) {
        ReportToBow(counterDog);
    } else if (raycastfire* shots = raycastfire::instance.get()) {
        shots->UpdateBirds(counterDog);
    } else {
        return;
    }
    oneTime2 = false;
}

void DogAI::Approach(ws::Vector3 target) {
    ws::Transform* self = transform();
    // MoveTowards stops at the target, so a long frame cannot carry the dog past it.
    self->SetPosition(
        ws::Vector3::MoveTowards(self->position(), target, kSpeed * ws::Time::smoothDeltaTime()));
    PlayClip(kRunClip);
    // Standing on the target leaves no direction to face, so the turn is skipped.
    if ((target - self->position()).sqrMagnitude() > ws::Mathf::Epsilon) self->LookAt(target);
}

void DogAI::PlayClip(const std::string& name) {
    if (auto* clips = KeptComponent(clips_, gameObject())) clips->Play(name);
}

void DogAI::SetButton(bool clickable, ws::Color colour) {
    ws::GameObject* button = dogButton.get();
    if (!button) return;
    if (auto* b = KeptComponent(buttonPress_, button)) b->interactable = clickable;
    if (auto* image = KeptComponent(buttonImage_, button)) image->color = colour;
}

void DogAI::WalkAgain() {
    oneTime = true;
    // The draw may repeat the waypoint the dog stands at, in which case it rests there once more.
    randomPoints = ws::Random::Range(0, static_cast<int>(dogPoints.size()));
}

void DogAI::GameOver() {
    // LossPending goes up at once, while GameOver itself follows after kGameOverDelay.
    GameManager::LossPending = true;
    Invoke(&DogAI::CallGameOver, kGameOverDelay);
}

void DogAI::CallGameOver() {
    // Set before the lookups, so the loss holds even where "DogText" is not found; the message and
    // the hiding of the dialogue are then skipped.
    GameManager::GameOver = true;
    ws::GameObject* dogText = ws::GameObject::Find("DogText");
    if (!dogText) return;
    if (auto* text = dogText->GetComponent<ws::Text>()) text->text = "You Can't Shoot Your Dog :(";
    if (ws::GameObject* dialogue = ws::GameObject::Find("GameOverDialogue"))
        dialogue->SetActive(false);
}
