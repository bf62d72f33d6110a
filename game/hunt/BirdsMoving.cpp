#include "game/hunt/BirdsMoving.h"

#include <cmath>

#include "game/hunt/BirdController.h"
#include "game/common/HookSlots.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/renderer.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {
constexpr float kArrivedWithin = 2.0f;
constexpr float kFeatherLife = 3.0f;
constexpr float kSwitchOffAfter = 5.0f;
}  // namespace

void BirdsMoving::Reflect(ws::TypeBuilder<BirdsMoving>& t) {
    t.field("point1", &BirdsMoving::point1)
        .field("point2", &BirdsMoving::point2)
        .field("counter", &BirdsMoving::counter)
        .field("speedBird", &BirdsMoving::speedBird)
        .field("FeatherEffect", &BirdsMoving::FeatherEffect)
        .field("oneTime", &BirdsMoving::oneTime)
        .field("die", &BirdsMoving::die)
        .field("dieAnimation", &BirdsMoving::dieAnimation)
        .field("anim", &BirdsMoving::anim)
        .field("colorBird", &BirdsMoving::colorBird)
        .field("oneTime3", &BirdsMoving::oneTime3)
        .field("randomColor", &BirdsMoving::randomColor)
        .operation("DieBird", &BirdsMoving::DieBird)
        .operation("ObjectDisable", &BirdsMoving::ObjectDisable);
}

// Runs on the bird's first frame, after the spawner has given it its waypoints, so the
// spawner's own draws for this bird come first.
void BirdsMoving::Start() {
    counter = kToMiddle;
    speedBird = ws::Random::Range(3, 6);
    oneTime = true;
    anim = GetComponent<ws::Animation>();

    // The level table's red-bird column sets the spawner's switch.
    BirdController* spawner = BirdController::instance.get();
    if (spawner && spawner->suddenBird) {
        randomColor = ws::Random::Range(0, 100);
        if (isRed() && colorBird) {
            if (auto* body = colorBird->GetComponent<ws::MeshRenderer>())
                body->material()->color = ws::Color::red();
        }
    }
    if (InTutorialLevel()) counter = kParked;
}

void BirdsMoving::Update() {
    if (die) counter = kDead;
    switch (counter) {
        case kToMiddle:
            if (FlyTowards(point1.get())) counter = kToExit;
            break;
        case kToExit:
            if (FlyTowards(point2.get())) {
                BirdController* spawner = BirdController::instance.get();
                if (!spawner) break;
                spawner->InsBirdNow();
                ws::Destroy(gameObject());
            }
            break;
        case kDead:
            PlayDead();
            break;
        default:
            break;  // parked
    }
}

bool BirdsMoving::FlyTowards(ws::GameObject* target) {
    if (!target) return false;
    ws::Transform* self = transform();
    const ws::Vector3 goal = goal_.Of(target);
    const float step = static_cast<float>(speedBird) * ws::Time::smoothDeltaTime();
    if (!self->parent()) {
        // A bird of the sky stands exactly where it was put, so its own pose is its world
        // pose: one move and one turn, from the values a move followed by a look at the
        // goal would give. The length of the way ahead is the distance left and the length
        // the look's direction is divided by.
        const ws::Vector3 now = ws::Vector3::MoveTowards(self->localPosition(), goal, step);
        const ws::Vector3 ahead = goal - now;
        const float aheadSquared = ahead.sqrMagnitude();
        const float left = std::sqrt(aheadSquared);
        if (aheadSquared > ws::Mathf::Epsilon)
            self->SetPositionAndRotation(now, ws::Quaternion::LookRotation(ahead, left));
        else
            self->SetLocalPosition(now);
        return left < kArrivedWithin;
    }
    // One under a parent is asked again, through the parent's pose.
    self->SetPosition(ws::Vector3::MoveTowards(self->position(), goal, step));
    const ws::Vector3 now = self->position();
    if ((goal - now).sqrMagnitude() > ws::Mathf::Epsilon) self->LookAt(goal);
    return ws::Vector3::Distance(now, goal) < kArrivedWithin;
}

void BirdsMoving::PlayDead() {
    if (ws::Animation* player = anim.get()) {
        player->Stop();
        player->clip = dieAnimation;
        player->Play();
    }
    if (auto* body = KeptComponent(body_, gameObject())) {
        body->isKinematic = false;
        body->useGravity = true;
    }

    if (!oneTime || InTutorialLevel()) return;
    BirdController* spawner = BirdController::instance.get();
    if (!spawner) return;
    spawner->InsBirdNow();
    Invoke(&BirdsMoving::ObjectDisable, kSwitchOffAfter);
    oneTime = false;
}

void BirdsMoving::DieBird() {
    counter += 1;
    if (FeatherEffect) {
        ws::GameObject* burst =
            ws::Instantiate(FeatherEffect.get(), transform()->position(), transform()->rotation());
        if (burst) ws::Destroy(burst, kFeatherLife);
    }
    ws::Log::Info("I am here");
    if (InTutorialLevel() && !oneTime3) {
        hooks.TutorialTimeScaleIncrease(1, false);
        oneTime3 = true;
    }
    // A flying bird is kinematic, so that flying costs the physics nothing; from the kill
    // on it is a body that takes the shot's push and falls.
    if (auto* body = GetComponent<ws::Rigidbody>()) body->isKinematic = false;
    die = true;
}

void BirdsMoving::ObjectDisable() { gameObject()->SetActive(false); }

void BirdsMoving::AssignPoints(ws::GameObject* point1Send, ws::GameObject* point2Send) {
    point1 = point1Send;
    point2 = point2Send;
}

// Birds of one flock pass through each other instead of bumping off course.
void BirdsMoving::OnCollisionEnter(const ws::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Bird")) return;
    if (auto* own = GetComponent<ws::Collider>(); own && collision.collider)
        ws::Physics::IgnoreCollision(collision.collider, own);
}
