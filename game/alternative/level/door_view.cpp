#include "game/alternative/level/door_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/level/capsule_boxes.h"
#include "game/alternative/level/sync_point.h"
#include "game/alternative/units/unit_view.h"
#include "game/util/math_util.h"

namespace hideout::alt {

int DoorView::DirectionPointByTheLine(const vec3& position, const vec3& start, const vec3& end) {
    return MathUtil::Sign(double(position.x - start.x) * double(end.z - start.z) -
                          double(position.z - start.z) * double(end.x - start.x));
}

void DoorView::Awake() {
    _startAngle = GetTransform().EulerAngles().y;
    _layerMask = LayerUtils::GetDoorsLayerMask();
}

float DoorView::Width() const {
    const BoxCollider* box = _box.Get();
    return box ? box->size.x : 0.0f;
}

void DoorView::Line(vec3& start, vec3& end) const {
    const BoxCollider* box = _box.Get();
    const vec3 centre = box ? box->center : vec3(0.0f);
    const vec3 half(Width() * 0.5f, 0.0f, 0.0f);
    start = GetTransform().TransformPoint(centre - half);
    end = GetTransform().TransformPoint(centre + half);
}

void DoorView::LineNow(vec3& start, vec3& end) {
    // A closed door's line stays where it is: it is worked out again only after a move.
    const BoxCollider* box = _box.Get();
    const vec3 centre = box ? box->center : vec3(0.0f);
    const uint64_t stamp = GetTransform().LastChange();
    if (!lineKnown_ || stamp != lineStamp_ || centre != lineCentre_ || Width() != lineWidth_) {
        Line(lineStart_, lineEnd_);
        lineKnown_ = true;
        lineStamp_ = stamp;
        lineCentre_ = centre;
        lineWidth_ = Width();
    }
    start = lineStart_;
    end = lineEnd_;
}

void DoorView::SetYaw(float yaw) { GetTransform().SetRotation(EulerToQuat(vec3(0.0f, yaw, 0.0f))); }

void DoorView::FixedUpdate() {
    if (Width() <= 0.0f) return;
    vec3 start, end;
    LineNow(start, end);
    Physics& physics = Physics::Get(GetWorld());
    // Only a capsule pushes (a unit's body). Most steps none is near the door: with no capsule's
    // box on the line's box the casts could find no pusher, and they are not made.
    Bounds line;
    line.center = start;
    line.Encapsulate(end);
    const bool cast = CapsuleBoxes::Get(GetWorld()).AnyMeets(GetWorld(), line, _layerMask);
    RaycastHit hit;
    bool found = false;
    if (cast) {
        found = physics.Linecast(start, end, hit, _layerMask, QueryTriggerInteraction::Ignore);
        // A body standing on the line's start is not found from inside it: look from the other end.
        if (!found) found = physics.Linecast(end, start, hit, _layerMask, QueryTriggerInteraction::Ignore);
    }
    Collider* pusher =
        found && hit.collider && hit.collider->Shape() == Collider::ShapeType::Capsule ? hit.collider : nullptr;
    if (pusher) {
        Transform& unit = pusher->GetTransform();
        // A push is new when another unit pushes, or this one again after the door swung back.
        newPush_ = swinging_ || _lastDetectedCollisionTarget.Get() != pusher->GetGameObject();
        if (newPush_ && Trace::Enabled()) {
            const UnitView* view = pusher->GetGameObject()->GetComponent<UnitView>();
            Trace::Emit("alt_door", {{"door", index}, {"by", view ? view->index : -1}});
        }
        swinging_ = false;
        closed_ = false;
        _lastDetectedCollisionTarget = Ref<GameObject>(pusher->GetGameObject());
        const vec3 at = unit.Position();
        const float a = MathUtil::GetAngle(at, start);
        const int side = DirectionPointByTheLine(at, start, end);
        _speed = std::clamp(DeltaAngle(-a - float(side) * _angleOffset, _startAngle), -90.0f, 90.0f);
        SetYaw(_startAngle - _speed);
        _angle = 0.0f;
        _collision.Invoke(pusher);
        return;
    }
    if (const GameObject* last = _lastDetectedCollisionTarget.Get())
        if (glm::distance(last->GetTransform().Position(), start) < Width() + kColliderRadius) return;
    swinging_ = true;
    // A swing faded below a thousandth of a degree has ended: the door closes exactly and stays,
    // so a door nobody touches moves nothing (and the physics world needs no sync for it).
    if (std::abs(_speed) < kRestAmplitude) {
        if (!closed_) {
            if (!cast) SyncPoint(physics);
            _speed = 0.0f;
            SetYaw(_startAngle);
            closed_ = true;
        }
        return;
    }
    // A door that moves without having cast keeps the sync its casts made (see SyncPoint).
    if (!cast) SyncPoint(physics);
    const float dt = GetWorld().time.fixedDeltaTime;
    _angle += _lerpFactor * dt;
    const float yaw = _startAngle - std::cos(_angle) * _speed;
    _speed *= _speedFading;
    SetYaw(yaw);
}

}  // namespace hideout::alt
