// Position, rotation and scale of a scene object, local to its parent, and the ordered
// list of its children. World values are derived from the parents.
#pragma once

#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ws {

enum class Space { Self, World };

class Transform;

// The transforms one module mirrors (the physics world), and which of them were written or
// given a new parent since it last looked: each write of a watched transform notes it once,
// so the module's look costs what moved, not what exists. A transform is watched by at most
// one list; one that is destroyed leaves it on its own, and a list that goes first lets its
// transforms go.
class TransformLog {
public:
    TransformLog() = default;
    TransformLog(const TransformLog&) = delete;
    TransformLog& operator=(const TransformLog&) = delete;
    ~TransformLog();
    // False when another list already watches it (then this one cannot see its writes).
    bool Watch(Transform* t);
    bool Watches(const Transform* t) const;
    // A pointer of the watcher's own kept in a transform it watches (null until set), so the
    // watcher finds what it holds for a written transform without a search. It goes with the
    // watch: a transform this list does not watch has none and takes none.
    void* TagOf(const Transform* t) const;
    void SetTag(Transform* t, void* tag);
    // The watched transforms written since the last Clear, each once, in the order of their
    // first write; a slot is null where one of them was destroyed since.
    const std::vector<Transform*>& written() const { return written_; }
    void Clear();

private:
    friend class Transform;
    void Note(Transform* t);
    void Forget(Transform* t);
    std::vector<Transform*> watched_, written_;
};

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& o);
    ~Transform() override;
    static void Reflect(TypeBuilder<Transform>& t);

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // In the header, so that a transform with no parent (a bird of the sky, most bodies)
    // answers from its own fields with no call.
    Vector3 position() const {
        return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    }
    Quaternion rotation() const {
        return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const {
        return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
    }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    // Turns the forward axis toward a point, keeping `up` as the up hint.
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());
    void LookAt(const Transform* target, Vector3 up = Vector3::up());
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void Translate(Vector3 v, Space space = Space::Self);

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
    Matrix4x4 localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Re-parents; with worldPositionStays the object keeps its world pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const {
        return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;
    // A descendant by relative path ("Holder/Star1"), active or not.
    Transform* Find(std::string_view path) const;
    // Changes whenever this transform (not its parents) is written.
    uint32_t version() const { return version_; }
    // Changes whenever any transform is written or given a new parent: a module that mirrors
    // poses can tell at a glance that nothing moved.
    static uint64_t anyWrite() { return anyWrite_; }
    // The value anyWrite() took at this transform's last write or new parent: a transform
    // whose chain holds no stamp above a remembered anyWrite() has not moved since.
    uint64_t writeStamp() const { return stamp_; }
    // Whether this transform or one of its parents was written or given a new parent after
    // the moment anyWrite() read `stamp`.
    bool WrittenSince(uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parent())
            if (t->writeStamp() > stamp) return true;
        return false;
    }

    // Engine bookkeeping: the hierarchy list without re-deriving poses.
    void RemoveChildInternal(Transform* c);
    void AddChildInternal(Transform* c, int index = -1);
    void SetParentInternal(Transform* p) {
        parent_ = p;
        stamp_ = ++anyWrite_;
        if (log_ && writtenAt_ == kNotListed) log_->Note(this);
        GameObject::HierarchyChanged();
    }

private:
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 0;
    uint64_t stamp_ = 0;
    // The list that watches it (never copied with the transform), and where it stands in
    // that list's watched and written ones.
    friend class TransformLog;
    static constexpr uint32_t kNotListed = ~0u;
    TransformLog* log_ = nullptr;
    void* logTag_ = nullptr;
    uint32_t watchedAt_ = kNotListed, writtenAt_ = kNotListed;
    void Bump() {
        ++version_;
        stamp_ = ++anyWrite_;
        if (log_ && writtenAt_ == kNotListed) log_->Note(this);
    }
    static inline thread_local uint64_t anyWrite_ = 0;
};

inline bool TransformLog::Watches(const Transform* t) const { return t->log_ == this; }
inline void* TransformLog::TagOf(const Transform* t) const {
    return t->log_ == this ? t->logTag_ : nullptr;
}
inline void TransformLog::SetTag(Transform* t, void* tag) {
    if (t->log_ == this) t->logTag_ = tag;
}

}  // namespace ws
