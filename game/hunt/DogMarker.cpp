#include "game/hunt/DogMarker.h"

#include <algorithm>
#include <cmath>

#include "game/common/Kept.h"
#include "game/hunt/DogAI.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {
constexpr float kReferenceHeight = 1080.0f;
}  // namespace

void DogMarker::Reflect(ws::TypeBuilder<DogMarker>& t) {
    t.field("showBeyond", &DogMarker::showBeyond)
        .field("headHeight", &DogMarker::headHeight)
        .field("edgeMargin", &DogMarker::edgeMargin)
        .field("arrow", &DogMarker::arrow);
}

DogMarker::Placement DogMarker::Place(ws::Vector3 world, float margin) {
    Placement out;
    ws::Camera* camera = ws::Camera::main();
    const float w = static_cast<float>(ws::Screen::width());
    const float h = static_cast<float>(ws::Screen::height());
    if (!camera || w <= 0 || h <= 0) return out;
    ws::Transform* view = camera->transform();
    ws::Vector3 local = view->InverseTransformDirection(world - view->position());
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * ws::Mathf::Deg2Rad);
    const ws::Vector2 centre{w / 2, h / 2};
    // Screen offset from the centre; a point behind the camera is mirrored, so that the
    // marker still points the way to turn.
    ws::Vector2 offset;
    bool behind = local.z <= 0.01f;
    if (!behind) {
        offset = {local.x / (local.z * tanHalf) * h / 2, local.y / (local.z * tanHalf) * h / 2};
    } else {
        offset = {local.x, local.y};
        if (offset.sqrMagnitude() < 1e-6f) offset = {0, -1};
        offset = offset * (w + h);  // far beyond any edge
    }
    const ws::Vector2 half{std::max(1.0f, w / 2 - margin), std::max(1.0f, h / 2 - margin)};
    float over = std::max(std::abs(offset.x) / half.x, std::abs(offset.y) / half.y);
    out.atEdge = behind || over > 1.0f;
    if (out.atEdge) offset = offset * (1.0f / over);
    out.point = centre + offset;
    out.angle = std::atan2(offset.y, offset.x) * ws::Mathf::Rad2Deg;
    return out;
}

void DogMarker::LateUpdate() {
    DogAI* dog = DogAI::instance.get();
    ws::Camera* camera = ws::Camera::main();
    auto* rect = KeptComponent(rect_, gameObject());
    if (!dog || !camera || !rect || !dog->gameObject()->activeInHierarchy()) {
        Show(false);
        return;
    }
    ws::Vector3 eye = camera->transform()->position();
    ws::Vector3 head = dog->transform()->position() + ws::Vector3::up() * headHeight;
    const float distance = ws::Vector3::Distance(eye, head);
    const float margin = edgeMargin * static_cast<float>(ws::Screen::height()) / kReferenceHeight;
    Placement place = Place(head, margin);

    // Hidden behind the ground, a rock or a tree: something of the scenery (not the dog,
    // the player or a bird flying or falling through the line) stands between the eye
    // and the dog's head.
    // The line is only looked along when nothing else decides: the ray is the marker's
    // dearest part.
    auto hidden = [&] {
        ws::RaycastHit hit;
        if (distance <= 0.01f ||
            !ws::Physics::Raycast(eye, (head - eye) * (1.0f / distance), hit, distance - 0.3f))
            return false;
        ws::GameObject* by = hit.collider ? hit.collider->gameObject() : nullptr;
        return by && !by->CompareTag("Dog") && !by->CompareTag("Player") &&
               !by->CompareTag("Bird") && !by->CompareTag("Unknown");
    };
    const bool marked =
        distance > showBeyond || (dog->startMoving && (place.atEdge || hidden()));
    Show(marked);
    if (!marked) return;
    rect->SetPosition(place.point);
    if (ws::GameObject* a = arrow.get()) {
        a->SetActive(place.atEdge);
        a->transform()->SetLocalRotation(ws::Quaternion::Euler(0, 0, place.angle));
    }
}

void DogMarker::Show(bool shown) {
    if (auto* group = KeptComponent(group_, gameObject())) group->alpha = shown ? 1.0f : 0.0f;
}
