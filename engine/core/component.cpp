/*
 * Carries out the parts of a component that need its object or its world: switching it on and off,
 * and starting and stopping its sequences.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace hideout {

// ComponentQueryIndex keeps the result in a static, so a type uses up one number; from 512 on,
// ComponentCast no longer caches answers.
int detail::NextComponentQueryIndex() {
    static int next = 0;
    return next++;
}

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
World& Component::GetWorld() const { return gameObject_->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && IsAlive() && gameObject_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || !IsAlive()) return;
    enabled_ = enabled;
    if (!gameObject_) return;  // set before the component was added
    World& world = GetWorld();
    world.RefreshCallbacks(this);
    if (enabled && !started_) world.MayStart();
    // Before Awake only the flag changes. Attach and RefreshActive read it right after Awake and
    // call CallEnable then, so OnEnable cannot come first.
    if (!awoken_) return;
    if (enabled && gameObject_->ActiveInHierarchy())
        world.CallEnable(this);
    else if (!enabled)
        world.CallDisable(this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!IsAlive()) return {};
    return GetWorld().StartSequence(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) {
    if (handle) GetWorld().StopSequence(handle.id);
}

void Component::StopAllSequences() {
    // Stopping only marks them (the list changes when they are reaped at the end of the frame).
    for (uint64_t id : sequences_) GetWorld().StopSequence(id);
}

}  // namespace hideout
