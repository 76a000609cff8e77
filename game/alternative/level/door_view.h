#pragma once
// DoorView: a swinging door of a level. The door's object stands at the hinge; its leaf is the box
// collider `_box`, whose local x extent is the door's width. The swing settings come from the
// level file: `_angleOffset` (degrees added to the opening angle on the side the pusher came
// from), `_lerpFactor` (phase speed of the swing back, radians per second) and `_speedFading`
// (factor on the swing amplitude at every physics step).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class BoxCollider;
}

namespace hideout::alt {

class DoorView : public Component {
public:
    // [m] reach added to the door's width while the pusher stays near.
    static constexpr float kColliderRadius = 0.8f;

    Ref<BoxCollider> _box;
    float _angleOffset = 15.0f;
    float _lerpFactor = 6.0f;
    float _speedFading = 0.95f;
    int index = -1;  // the door's place in its level's list (for the trace)
};

}  // namespace hideout::alt
