#pragma once
// CharacterPoser: procedural poses for the low-poly characters. Every LateUpdate it reads the
// Animator on its object (current state, and the cross-fade weight towards the next one) and sets
// the local pose of the named child parts "Body", "Head", "ArmL", "ArmR", "LegL", "LegR" (searched
// anywhere below the object; missing parts are skipped) as offsets from the pose they had when the
// poser first ran (its rest pose). Motions: "idle" (breathing bob), "walk" (leg/arm swing, body bob), "celebrate"
// (jumping with arms up), "caught" (slumped, arms down). The motion is the state's motion tag, or
// else its name (case-insensitive: "move"/"run" count as walk, "win"/"dance" as celebrate,
// "died"/"dead"/"lose" as caught, anything else as idle).
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class Animator;
class GameObject;

enum class CharacterMotion { Idle, Walk, Celebrate, Caught };

class CharacterPoser : public Component {
public:
    enum Part { Body, Head, ArmL, ArmR, LegL, LegR, PartCount };
    static constexpr std::array<std::string_view, PartCount> kPartNames{"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

    // When not empty, this motion is posed instead of the animator's (e.g. "caught" while the
    // graph plays "idle").
    std::string overrideMotion;
    float amplitude = 1.0f;          // scales every offset
    float walkSwingDegrees = 35.0f;  // leg swing at full stride; arms swing 0.8 of it
    float bobHeight = 0.05f;         // [units] body bob while walking; breathing uses a third
    float jumpHeight = 0.35f;        // [units] celebrate jump

    // Maps a state name or motion tag to a motion (rules above).
    static CharacterMotion MotionFromName(std::string_view name);

    // Re-reads the parts (after the game rebuilt the figure) and takes their pose as the rest pose.
    void RefreshParts();
    bool HasPart(Part p) const { return parts_[p].object.Get() != nullptr; }
    // Poses now from the animator (LateUpdate calls it).
    void ApplyPose();
    // Poses a motion directly at `seconds` into it, one motion cycle lasting `cycle` seconds
    // (ApplyPose passes the state's time and length; handy for previews and portraits).
    void ApplyMotion(CharacterMotion motion, float seconds, float cycle = 1.0f);

    void Start() override;
    void LateUpdate() override;

private:
    struct PartPose {
        vec3 position{0.0f};  // offset from rest, local units
        vec3 euler{0.0f};     // degrees, applied after the rest rotation
    };
    using Pose = std::array<PartPose, PartCount>;
    struct PartRef {
        Ref<GameObject> object;
        vec3 restPosition{0.0f};
        quat restRotation{1, 0, 0, 0};
        // The last rotation worked out and the angles it came from: a still part's angles repeat
        // frame after frame, and the same angles give the same rotation without the trigonometry.
        bool rotationKnown = false;
        vec3 lastEuler{0.0f};
        quat lastRotation{1, 0, 0, 0};  // restRotation * EulerToQuat(lastEuler)
        quat lastStored{1, 0, 0, 0};    // what SetLocalRotation stores for it (normalised)
    };

    Pose Evaluate(CharacterMotion motion, float seconds, float cycle) const;
    // Asks for the parts' memory ahead of Write, so a crowd's posing overlaps its cache misses.
    void PrefetchParts() const;
    void Write(const Pose& pose);
    // The Animator on this object (else below it) the pose follows.
    Animator* FindAnimator();

    std::array<PartRef, PartCount> parts_{};
    // The first Animator of this object, once found: it stays the first while it lives (a later
    // one is added behind it), so the search is not repeated every frame.
    Ref<Animator> ownAnimator_;
    bool partsFound_ = false;
};

}  // namespace hideout
