#pragma once
// Read-only snapshots of what an Animator layer plays: the state (AnimatorStateInfo) and the
// cross-fade in progress (AnimatorTransitionInfo).
#include <string_view>

namespace hideout {

// Stable 32-bit hash of a state, layer or parameter name (CRC-32 of the UTF-8 bytes).
int AnimatorStringToHash(std::string_view name);

struct AnimatorStateInfo {
    int fullPathHash = 0;       // hash of "LayerName.StateName"
    int shortNameHash = 0;      // hash of "StateName"
    int tagHash = 0;            // hash of the state's tag (0 when the tag is empty)
    float normalizedTime = 0;   // integer part = completed loops; keeps growing past 1 when not looping
    float length = 0;           // [s] one cycle at speed 1
    float speed = 1;            // the state's own speed
    float speedMultiplier = 1;  // the animator's playback speed
    bool loop = false;
    bool valid = false;  // false when the layer plays nothing (no controller, bad layer)

    // True when `name` is the state's name or its "LayerName.StateName" path.
    bool IsName(std::string_view name) const {
        int h = AnimatorStringToHash(name);
        return valid && (h == fullPathHash || h == shortNameHash);
    }
    bool IsTag(std::string_view tag) const { return valid && AnimatorStringToHash(tag) == tagHash; }
};

struct AnimatorTransitionInfo {
    int fullPathHash = 0;      // identifies the (from, to) pair of states; 0 when not in transition
    float normalizedTime = 0;  // progress of the cross-fade, 0..1 (the weight of the next state)
    float duration = 0;        // [s] when durationIsFixed, else in source state cycles
    bool durationIsFixed = false;
    bool anyState = false;  // the transition started from "any state"
};

}  // namespace hideout
