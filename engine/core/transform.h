#pragma once
// Transform: an object's place in the hierarchy and its local position, rotation and scale.
// World values are derived through the parent chain on demand.
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hideout {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* Parent() const { return parent_; }
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return int(children_.size()); }
    Transform* Child(int i) const { return children_[size_t(i)]; }
    // The root of this hierarchy.
    Transform* Root();
    // Child by name, or by a path of names separated by '/'. Destroyed objects are skipped.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // Re-parents; with worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetSiblingIndex(int index);
    int SiblingIndex() const;

    const vec3& LocalPosition() const { return localPosition_; }
    const quat& LocalRotation() const { return localRotation_; }
    const vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const vec3& p);
    void SetLocalRotation(const quat& q);
    void SetLocalScale(const vec3& s);
    vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const vec3& deg) { SetLocalRotation(EulerToQuat(deg)); }

    vec3 Position() const;
    quat Rotation() const;
    vec3 LossyScale() const;
    void SetPosition(const vec3& p);
    void SetRotation(const quat& q);
    void SetPositionAndRotation(const vec3& p, const quat& q);
    vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const vec3& deg) { SetRotation(EulerToQuat(deg)); }

    vec3 Forward() const { return Rotation() * kForward; }
    vec3 Right() const { return Rotation() * kRight; }
    vec3 Up() const { return Rotation() * kUp; }
    void SetForward(const vec3& f) { SetRotation(LookRotation(f)); }
    void LookAt(const vec3& target, const vec3& up = kUp);
    // Rotates by Euler degrees, in local space (default) or world space.
    void Rotate(const vec3& eulerDegrees, bool worldSpace = false);
    void Translate(const vec3& delta, bool worldSpace = true);

    mat4 LocalMatrix() const;
    mat4 LocalToWorld() const;
    mat4 WorldToLocal() const;
    vec3 TransformPoint(const vec3& p) const;
    vec3 InverseTransformPoint(const vec3& p) const;
    vec3 TransformDirection(const vec3& d) const { return Rotation() * d; }
    vec3 InverseTransformDirection(const vec3& d) const { return glm::inverse(Rotation()) * d; }

    // Grows whenever any transform in the process changes; systems compare it to skip syncing.
    static uint64_t Epoch() { return epoch_; }
    // The Epoch() of the last change of this transform or any of its ancestors (re-parenting
    // counts): equal to an earlier reading means its world pose is still what it was then.
    uint64_t LastChange() const {
        uint64_t last = changed_;
        for (const Transform* p = parent_; p; p = p->parent_) last = last > p->changed_ ? last : p->changed_;
        return last;
    }

    // Watches, for a system that keeps its own copy of world poses (the physics system's
    // collision world). A change of a watched transform or of an ancestor of one (a move, a
    // re-parenting, a layer or active change of its object) lists the changed transform in its
    // world's World::WatchedChanges(), once until World::ClearWatchedChanges(). Watches nest:
    // AddWatch twice needs RemoveWatch twice.
    void AddWatch() { AdjustWatch(1); }
    void RemoveWatch() { AdjustWatch(-1); }
    // Watches on this transform and its descendants (0: no change below here is listed).
    int WatchesBelow() const { return watches_; }

private:
    friend class GameObject;
    friend class World;
    void Touch() {
        changed_ = ++epoch_;
        if (watches_ > 0 && listedAt_ < 0) ListChange();
    }
    void ListChange();
    // Adds `n` watches here and up the parent chain.
    void AdjustWatch(int n);
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0.0f};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1.0f};
    uint64_t changed_ = 0;  // the epoch of this transform's last change
    int watches_ = 0;       // watches on this transform and below
    int listedAt_ = -1;     // index in the world's watched changes, -1 when not listed
    static inline uint64_t epoch_ = 1;
};

}  // namespace hideout
