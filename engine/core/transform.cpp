/*
 * Keeps a node's position, rotation and scale relative to its parent and works out points and
 * matrices in the world by going up the parents. World setters convert into the parent's space and
 * end in the local setters, which call Bump after writing. TransformLog lists watched and written
 * transforms while each transform stores its own slots in those lists, so both sides must change
 * together.
 */
#include "platform/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "platform/gameobject.h"

namespace ws {

// Copies the local values only; the parent, the children and the place in a log are not taken
// over.
Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_) {}

// The log holds plain pointers, so the transform must leave it before it goes.
Transform::~Transform() {
    if (log_) log_->Forget(this);
}

void Transform::Reflect(TypeBuilder<Transform>&) {}

// When the log goes first, the transforms must drop their pointer to it, or their destructors
// would call into a dead log.
TransformLog::~TransformLog() {
    for (Transform* t : watched_) {
        t->log_ = nullptr;
        t->logTag_ = nullptr;
        t->watchedAt_ = t->writtenAt_ = Transform::kNotListed;
    }
}

// A transform belongs to one log at a time: false means another log has it already.
bool TransformLog::Watch(Transform* t) {
    if (t->log_) return t->log_ == this;
    t->log_ = this;
    t->watchedAt_ = static_cast<uint32_t>(watched_.size());
    watched_.push_back(t);
    return true;
}

// Expects a transform not yet listed as written, since writtenAt_ can hold only one slot.
void TransformLog::Note(Transform* t) {
    t->writtenAt_ = static_cast<uint32_t>(written_.size());
    written_.push_back(t);
}

void TransformLog::Clear() {
    for (Transform* t : written_)
        if (t) t->writtenAt_ = Transform::kNotListed;
    written_.clear();
}

void TransformLog::Forget(Transform* t) {
    // Its slot among the written ones stays, empty, so the others keep their places.
    if (t->writtenAt_ != Transform::kNotListed) written_[t->writtenAt_] = nullptr;
    // The last watched transform fills the gap, so no search is needed: A, B, C without A becomes
    // C, B. If t is the last itself, it is simply popped.
    Transform* last = watched_.back();
    watched_[t->watchedAt_] = last;
    last->watchedAt_ = t->watchedAt_;
    watched_.pop_back();
    t->log_ = nullptr;
    t->logTag_ = nullptr;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Bump();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Normalized on each write, so that rounding does not build up over many small turns.
    localRotation_ = q.normalized();
    Bump();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Bump();
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is the parent's times the local one, so the inverse goes on the left;
    // quaternion products do not commute.
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    if (!parent_) {
        // What SetPosition and SetRotation write on a transform with no parent, as one write.
        localPosition_ = p;
        localRotation_ = q.normalized();
        Bump();
        return;
    }
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 d = worldPoint - position();
    // A point practically at this position gives no direction, so the rotation stays.
    if (d.sqrMagnitude() < Mathf::Epsilon) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::LookAt(const Transform* target, Vector3 up) {
    if (target) LookAt(target->position(), up);
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Translate(Vector3 v, Space space) {
    // In Self space v is turned but not scaled, so a length of 1 is one world unit at whatever
    // scale.
    SetPosition(position() + (space == Space::Self ? rotation() * v : v));
}

// Scales, rotates, moves, then repeats in the parent: with position 10 and scale 2 on x, 3 becomes
// 16.
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, starting at the root: 16 gives (16 - 10) / 2 = 3.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
    // An axis scaled to zero cannot be undone and yields 0 instead of a division by zero.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or to a descendant would close a loop, and the walks up the parents
    // would not end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before the parent changes, because the world pose depends on it.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    bool wasActive = gameObject() && gameObject()->activeInHierarchy();
    Engine* e = Engine::current();
    if (e) e->Reparent(this, parent);
    else {
        if (parent_) parent_->RemoveChildInternal(this);
        parent_ = parent;
        GameObject::HierarchyChanged();
        if (parent_) parent_->AddChildInternal(this);
    }
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 becomes 3; under a zero scale the value is
        // kept undivided.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        SetLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
    }
    // Needed even when the local values are kept, as the new parent alone changes the world pose.
    Bump();
    bool nowActive = gameObject() && gameObject()->activeInHierarchy();
    // Told last, when parent and pose are already set.
    if (e && wasActive != nowActive) {
        if (nowActive) e->OnBecameActive(gameObject());
        else e->OnBecameInactive(gameObject());
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Engine* e = Engine::current();
        return e ? e->RootIndex(gameObject()) : 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) {
        if (Engine* e = Engine::current()) e->SetRootIndex(gameObject(), i);
        return;
    }
    auto& sib = parent_->children_;
    // Taken out first, so i counts among the remaining siblings: of A, B, C, moving A to 2 gives
    // B, C, A. An index out of range is clamped to the nearest end.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    size_t at = static_cast<size_t>(std::clamp(i, 0, static_cast<int>(sib.size())));
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Follows names separated by '/' down through direct children, taking the first match at each
// level. An empty path gives this transform, a missing name null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == seg) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::RemoveChildInternal(Transform* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

void Transform::AddChildInternal(Transform* c, int index) {
    if (index < 0 || index >= childCount()) children_.push_back(c);
    else children_.insert(children_.begin() + index, c);
}

}  // namespace ws
