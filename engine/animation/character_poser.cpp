/*
 * Poses a character procedurally by turning a motion and a time into offsets for six named parts,
 * then adding those offsets to the parts' rest pose. Each LateUpdate goes through ApplyPose, which
 * evaluates the animator's current state, blends in the next state during a cross-fade, and hands
 * one finished pose to Write. ApplyMotion takes the same path without the animator. The rest pose
 * has to be captured by RefreshParts before anything is written, so both entry points check
 * partsFound_ first.
 */
#include "engine/animation/character_poser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace hideout {

namespace {

constexpr float kTwoPi = 6.28318530718f;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Checks all direct children before descending, so a part near the root wins over a deeper one of
// the same name. Dead objects are skipped together with everything below them.
Transform* FindDescendant(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        GameObject* go = child->GetGameObject();
        if (!go->IsAlive()) continue;
        if (go->name == name) return child;
    }
    for (Transform* child : root.Children())
        if (child->GetGameObject()->IsAlive())
            if (Transform* t = FindDescendant(*child, name)) return t;
    return nullptr;
}

}  // namespace

// The whole name has to match apart from case: "RUN" gives Walk, while "running" or an empty name
// falls through to Idle.
CharacterMotion CharacterPoser::MotionFromName(std::string_view name) {
    for (auto n : {"walk", "move", "run"})
        if (EqualsNoCase(name, n)) return CharacterMotion::Walk;
    for (auto n : {"celebrate", "win", "dance"})
        if (EqualsNoCase(name, n)) return CharacterMotion::Celebrate;
    for (auto n : {"caught", "died", "dead", "die", "lose"})
        if (EqualsNoCase(name, n)) return CharacterMotion::Caught;
    return CharacterMotion::Idle;
}

void CharacterPoser::RefreshParts() {
    // Put the parts we already drive back to rest before taking the new rest pose.
    for (auto& p : parts_)
        if (GameObject* go = p.object.Get()) {
            // Without this reset, a second call would take the current offset as rest: a body
            // lifted by 0.05 would stay 0.05 too high, and more after each further call.
            go->GetTransform().SetLocalPosition(p.restPosition);
            go->GetTransform().SetLocalRotation(p.restRotation);
        }
    for (int i = 0; i < PartCount; ++i) {
        PartRef& p = parts_[size_t(i)];
        // Clearing the whole entry also drops rotationKnown, so Write cannot reuse a rotation
        // built on the old rest rotation.
        p = PartRef{};
        if (Transform* t = FindDescendant(GetTransform(), kPartNames[size_t(i)])) {
            p.object = t->GetGameObject();
            p.restPosition = t->LocalPosition();
            p.restRotation = t->LocalRotation();
        }
    }
    // Set even when parts are missing, so the search is not repeated each frame. A figure rebuilt
    // later needs an explicit RefreshParts call.
    partsFound_ = true;
}

void CharacterPoser::Start() {
    if (!partsFound_) RefreshParts();
}

void CharacterPoser::LateUpdate() { ApplyPose(); }

CharacterPoser::Pose CharacterPoser::Evaluate(CharacterMotion motion, float seconds, float cycle) const {
    // One motion cycle per state cycle, so a looping state loops its pose without a jump.
    Pose pose{};
    float a = amplitude;
    // The floor on cycle avoids dividing by zero for a state of length 0. With the default
    // settings, Walk at 0.25 s of a 1 s cycle has phase pi/2 and s = 1: the legs swing to +35 and
    // -35 degrees, the arms to -28 and +28.
    float phase = kTwoPi * seconds / std::max(cycle, 1e-3f);
    float s = std::sin(phase);
    switch (motion) {
        case CharacterMotion::Idle: {
            // Runs 0 to 1 and back once a cycle, starting at 0, so the body rises from rest and
            // does not sink below it. The head subtracts 0.5 to nod evenly both ways, 1.5 degrees
            // at amplitude 1.
            float breath = 0.5f - 0.5f * std::cos(phase);
            pose[Body].position.y = a * bobHeight / 3.0f * breath;
            pose[Head].euler.x = a * 3.0f * (breath - 0.5f);
            pose[ArmL].euler.z = a * (-3.0f * breath);
            pose[ArmR].euler.z = a * (3.0f * breath);
            break;
        }
        case CharacterMotion::Walk: {
            float swing = a * walkSwingDegrees * s;
            pose[LegL].euler.x = swing;
            pose[LegR].euler.x = -swing;
            pose[ArmL].euler.x = -0.8f * swing;
            pose[ArmR].euler.x = 0.8f * swing;
            // The body rises at each passing leg: twice a cycle.
            pose[Body].position.y = a * bobHeight * (0.5f - 0.5f * std::cos(2.0f * phase));
            pose[Body].euler.y = a * 4.0f * s;
            pose[Head].euler.y = -a * 3.0f * s;
            break;
        }
        case CharacterMotion::Celebrate: {
            float hop = std::abs(std::sin(phase));  // two hops a cycle
            pose[Body].position.y = a * jumpHeight * hop;
            pose[LegL].euler.x = -a * 20.0f * hop;
            pose[LegR].euler.x = -a * 20.0f * hop;
            // Adds up to 15 degrees either way, so at amplitude 1 each arm moves between 145 and
            // 175 degrees from rest, the two mirrored.
            float wave = 15.0f * std::sin(2.0f * phase);
            // Arms raised outwards over the head (ArmL sits on -x, ArmR on +x).
            pose[ArmL].euler.z = a * (-160.0f + wave);
            pose[ArmR].euler.z = a * (160.0f - wave);
            pose[Head].euler.x = -a * 10.0f;
            break;
        }
        case CharacterMotion::Caught: {
            float sway = std::sin(phase);
            pose[Body].position.y = -a * 0.08f;
            pose[Body].euler.x = a * 20.0f;  // leaning forward
            pose[Body].euler.z = a * 3.0f * sway;
            pose[Head].euler.x = a * 25.0f;  // looking down
            pose[ArmL].euler = vec3(a * 10.0f, 0.0f, a * 6.0f);
            pose[ArmR].euler = vec3(a * 10.0f, 0.0f, -a * 6.0f);
            pose[LegL].euler.x = -a * 5.0f;
            pose[LegR].euler.x = a * 5.0f;
            break;
        }
    }
    return pose;
}

void CharacterPoser::PrefetchParts() const {
    for (const PartRef& p : parts_)
        if (GameObject* go = p.object.Raw()) {
            __builtin_prefetch(p.object.ControlBlock().get());
            // The second argument asks for the memory in a writable state, since Write may store a
            // new pose there.
            __builtin_prefetch(&go->GetTransform(), 1);
        }
}

// Targets are built from the rest pose, not from the current transform, so offsets do not add up
// over frames. Parts whose object is gone are skipped.
void CharacterPoser::Write(const Pose& pose) {
    for (int i = 0; i < PartCount; ++i) {
        PartRef& p = parts_[size_t(i)];
        GameObject* go = p.object.Get();
        if (!go) continue;
        Transform& t = go->GetTransform();
        // A part the motion leaves where it was (most positions, the still limbs) is not written:
        // its transform keeps its change stamp, so nothing downstream sees a move that was not.
        // Compared bit for bit (as SetLocalRotation would store it), so a skipped write leaves
        // exactly what the write would have.
        const vec3 position = p.restPosition + pose[size_t(i)].position;
        if (std::memcmp(&position, &t.LocalPosition(), sizeof(vec3)) != 0) t.SetLocalPosition(position);
        const vec3& euler = pose[size_t(i)].euler;
        // Equal angles reuse the cached rotation, which holds because restRotation changes only in
        // RefreshParts, where the cache is cleared too.
        if (!p.rotationKnown || std::memcmp(&euler, &p.lastEuler, sizeof(vec3)) != 0) {
            p.lastEuler = euler;
            p.lastRotation = p.restRotation * EulerToQuat(euler);
            p.lastStored = glm::normalize(p.lastRotation);
            p.rotationKnown = true;
        }
        // Compares with the transform itself, not with the last write, so a part rotated by other
        // code is put back even when its angles repeat.
        if (std::memcmp(&p.lastStored, &t.LocalRotation(), sizeof(quat)) != 0) t.SetLocalRotation(p.lastRotation);
    }
}

// An Animator on this object is remembered, but one found on a child is not. The child search
// therefore runs on each call, and an Animator added here later takes over.
Animator* CharacterPoser::FindAnimator() {
    if (Animator* a = ownAnimator_.Get()) return a;
    if (Animator* a = GetGameObject()->GetComponent<Animator>()) {
        ownAnimator_ = a;
        return a;
    }
    return GetGameObject()->GetComponentInChildren<Animator>();
}

// Ignores both overrideMotion and the animator. The pose lasts until the next LateUpdate, which
// poses from the animator again.
void CharacterPoser::ApplyMotion(CharacterMotion motion, float seconds, float cycle) {
    if (!partsFound_) RefreshParts();
    Write(Evaluate(motion, seconds, cycle));
}

void CharacterPoser::ApplyPose() {
    if (!partsFound_) RefreshParts();
    PrefetchParts();
    Animator* animator = FindAnimator();
    // overrideMotion wins for both sides of a cross-fade and also when no state plays. Otherwise
    // the state's motion tag goes before its name.
    auto motionOf = [this](const AnimatorState* s) {
        if (!overrideMotion.empty()) return MotionFromName(overrideMotion);
        if (!s) return CharacterMotion::Idle;
        return MotionFromName(s->motion.empty() ? std::string_view(s->name) : std::string_view(s->motion));
    };
    if (!animator || !animator->GetCurrentState(0)) {
        // With no state to supply a clock, world time drives a one-second cycle, so the character
        // still breathes or plays its override.
        Write(Evaluate(motionOf(nullptr), float(GetWorld().time.time), 1.0f));
        return;
    }
    AnimatorStateInfo cur = animator->GetCurrentAnimatorStateInfo(0);
    // Evaluate divides by the length again, so the phase depends on normalizedTime alone: 1.25 in
    // a 2 s state gives 2.5 s, a quarter into the second cycle.
    Pose pose = Evaluate(motionOf(animator->GetCurrentState(0)), cur.normalizedTime * cur.length, cur.length);
    if (animator->IsInTransition(0)) {
        AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(0);
        Pose to = Evaluate(motionOf(animator->GetNextState(0)), next.normalizedTime * next.length, next.length);
        // Weight of the next state. Angles are mixed per axis: an arm at -160 degrees fading to 0
        // passes -80 at w = 0.5, swinging down sideways.
        float w = animator->GetAnimatorTransitionInfo(0).normalizedTime;
        for (int i = 0; i < PartCount; ++i) {
            pose[size_t(i)].position = glm::mix(pose[size_t(i)].position, to[size_t(i)].position, w);
            pose[size_t(i)].euler = glm::mix(pose[size_t(i)].euler, to[size_t(i)].euler, w);
        }
    }
    Write(pose);
}

}  // namespace hideout
