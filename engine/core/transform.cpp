/*
 * Keeps the object hierarchy and converts between local and world space. World values are worked
 * out from the stored local ones on each call by walking up the parents, so the cost grows with
 * depth. Setters for world values convert through the parent and, like the local ones, call Touch.
 * Reparenting also moves the subtree's watches_ count from the old ancestors to the new ones.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hideout {

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Matches one segment per level: for "arm/hand", head is "arm" and "hand" goes to the recursive
// call. A failed branch moves on to the next sibling, which may share the name.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (!c->gameObject_->IsAlive() || c->gameObject_->name != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Counts a transform as a child of itself, which lets SetParent refuse itself as parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform::~Transform() {
    // Clears the slot instead of erasing it, because other transforms hold indices into the same
    // list.
    if (listedAt_ >= 0) gameObject_->world_->watchedChanges_[size_t(listedAt_)] = nullptr;
}

void Transform::ListChange() {
    std::vector<Transform*>& list = gameObject_->world_->watchedChanges_;
    listedAt_ = int(list.size());
    list.push_back(this);
}

// A transform's count covers its whole subtree, so n is added to every ancestor too.
void Transform::AdjustWatch(int n) {
    for (Transform* t = this; t; t = t->parent_) t->watches_ += n;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    if (watches_ > 0)
        for (Transform* p = parent_; p; p = p->parent_) p->watches_ -= watches_;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error(Str("Transform.SetParent: '", gameObject_->name, "' cannot become a child of its own descendant"));
        return;
    }
    // World values must be read before detaching, while the old parents still define them.
    const vec3 pos = Position();
    const quat rot = Rotation();
    const vec3 scale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (parent_ && watches_ > 0) parent_->AdjustWatch(watches_);
    if (worldPositionStays) {
        SetPositionAndRotation(pos, rot);
        // A world scale of 6 under a parent scale of 2 gives a local 3; a zero parent axis keeps
        // the world value to avoid dividing by zero.
        const vec3 ps = parent_ ? parent_->LossyScale() : vec3(1.0f);
        localScale_ = vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                           ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    Touch();
    gameObject_->OnParentChanged();
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removal comes first, so index counts among the other siblings: moving A to 1 in A, B, C
    // gives B, A, C.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetLocalPosition(const vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const vec3& s) {
    localScale_ = s;
    Touch();
}

vec3 Transform::Position() const {
    return parent_ ? vec3(parent_->LocalToWorld() * vec4(localPosition_, 1.0f)) : localPosition_;
}

quat Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so skew from a rotated child under uneven scale
// does not show.
vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const vec3& p) {
    localPosition_ = parent_ ? vec3(parent_->WorldToLocal() * vec4(p, 1.0f)) : p;
    Touch();
}

void Transform::SetRotation(const quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    Touch();
}

void Transform::SetPositionAndRotation(const vec3& p, const quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const vec3& target, const vec3& up) {
    const vec3 d = target - Position();
    if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

// World turns multiply on the left and local turns on the right, since the right factor applies
// first.
void Transform::Rotate(const vec3& eulerDegrees, bool worldSpace) {
    const quat r = EulerToQuat(eulerDegrees);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::Translate(const vec3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

mat4 Transform::LocalMatrix() const {
    mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the rotation's columns makes scale act on a point first, then rotation, then
    // translation.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = vec4(localPosition_, 1.0f);
    return m;
}

mat4 Transform::LocalToWorld() const { return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix(); }
mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }
vec3 Transform::TransformPoint(const vec3& p) const { return vec3(LocalToWorld() * vec4(p, 1.0f)); }
vec3 Transform::InverseTransformPoint(const vec3& p) const { return vec3(WorldToLocal() * vec4(p, 1.0f)); }

}  // namespace hideout
