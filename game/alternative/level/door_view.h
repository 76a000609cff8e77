#pragma once
// DoorView: a swinging door of a level. The door's object stands at the hinge; its leaf is the box
// collider `_box`, whose local x extent is the door's width. Every physics step the door casts a
// line along its leaf (against units: "Default" and "Victim"; not when no capsule is near the
// line, see CapsuleBoxes); a unit's body on that line pushes
// it: the leaf swings to the unit's side of the line, towards the unit and `_angleOffset` degrees
// short of it (the side counts), and COLLISION is raised with the unit's collider. While the unit
// that pushed it stays within the door's width plus kColliderRadius of the hinge the door holds;
// then it swings back round its closed angle, the swing's amplitude fading by `_speedFading` every
// step. A new push (another unit, or the same one after the door swung back) is traced
// ("alt_door").
//
// Settings (level file): `_angleOffset` (degrees), `_lerpFactor` (phase speed of the swing back,
// radians per second), `_speedFading` (factor on the amplitude per physics step).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/alternative/core/listeners.h"
#include "game/util/one_listener.h"

namespace hideout {
class BoxCollider;
class Collider;
class GameObject;
}  // namespace hideout

namespace hideout::alt {

class DoorView : public Component {
public:
    // [m] reach added to the door's width while the pusher stays near.
    static constexpr float kColliderRadius = 0.8f;
    // [deg] a swing back fainter than this has ended: the door stands closed.
    static constexpr float kRestAmplitude = 1e-3f;

    // --- Layout ---
    Ref<BoxCollider> _box;
    float _angleOffset = 15.0f;
    float _lerpFactor = 6.0f;
    float _speedFading = 0.95f;
    int index = -1;  // the door's place in its level's list (for the trace)

    // A unit pushes the door (every physics step while its body is on the door's line).
    Listeners<Collider*> COLLISION() { return Listeners<Collider*>(_collision); }

    void Awake() override;
    void FixedUpdate() override;

    // Which side of the line start -> end, seen from above, `position` lies on: 1 (also on the
    // line) or -1.
    static int DirectionPointByTheLine(const vec3& position, const vec3& start, const vec3& end);
    // The two ends of the door's line now (world): the hinge end and the leaf's tip.
    void Line(vec3& start, vec3& end) const;

    // The push being raised on COLLISION is a new one (another unit than before, or the same one
    // after the door swung back), not one more step of the same push.
    bool IsNewPush() const { return newPush_; }

    // [deg] the current swing amplitude and the closed yaw (world).
    float Speed() const { return _speed; }
    float StartAngle() const { return _startAngle; }

private:
    float Width() const;
    // Line(), kept from the last call while the door's transform chain and box are unchanged.
    void LineNow(vec3& start, vec3& end);
    void SetYaw(float yaw);

    OneListener<Collider*> _collision;
    float _speed = 0.0f;       // [deg] within +-90
    float _angle = 0.0f;       // [rad] swing phase
    float _startAngle = 0.0f;  // [deg]
    Ref<GameObject> _lastDetectedCollisionTarget;
    LayerMask _layerMask = 0;
    bool swinging_ = true;  // swinging back (or closed) since the last push
    bool closed_ = false;   // settled at its closed angle: its transform is left alone
    bool newPush_ = false;
    bool lineKnown_ = false;
    uint64_t lineStamp_ = 0;  // the transform chain's LastChange() when the line was worked out
    vec3 lineCentre_{0.0f};
    float lineWidth_ = 0.0f;
    vec3 lineStart_{0.0f}, lineEnd_{0.0f};
};

}  // namespace hideout::alt
