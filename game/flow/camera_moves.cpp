/*
 * Turns the configured angles and distances into camera poses and hands them to the world's tween
 * manager. A view's position is its anchor point moved back along the pitched forward axis, so the
 * camera looks at that point. For a play view the follow component first gets its target, and is
 * enabled only when the camera's tween completes. The seek views come as a pair: the close-up
 * prepares the follow offset that the later move reads.
 */
#include "game/flow/camera_moves.h"

#include "engine/core/game_object.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/characters/camera_follow_player.h"
#include "game/characters/character.h"

namespace hideout {

namespace {

quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), kRight); }

}  // namespace

CameraFollowPlayer* CameraMoves::Follow() const {
    Camera* c = camera.Get();
    return c ? c->GetGameObject()->GetComponent<CameraFollowPlayer>() : nullptr;
}

// The pitched forward axis, reversed and scaled: with 70 degrees and 20 units the camera is about
// 6.8 units away horizontally and 18.8 vertically.
vec3 CameraMoves::PlayOffset() const { return -(Pitch(playAngle) * kForward) * playDistance; }

quat CameraMoves::StartRotation() const { return Pitch(startAngle); }

// With 30 units and 45 degrees this lies about 21.2 units from the centre both horizontally and
// vertically.
vec3 CameraMoves::StartPosition(vec3 centre) const { return centre - (StartRotation() * kForward) * startDistance; }

void CameraMoves::JumpToStart(vec3 centre) {
    if (Camera* c = camera.Get()) c->GetTransform().SetPositionAndRotation(StartPosition(centre), StartRotation());
}

void CameraMoves::MoveToStart(vec3 centre, float seconds, std::function<void()> arrived) {
    Camera* c = camera.Get();
    if (!c) {
        if (arrived) arrived();
        return;
    }
    TweenManager& tweens = TweenManager::Of(c->GetWorld());
    tweens.Move(c->GetTransform(), StartPosition(centre), seconds);
    // The callback hangs on the rotation alone; both tweens last `seconds`, so the position is due
    // at the same moment.
    tweens.Rotate(c->GetTransform(), StartRotation(), seconds).OnComplete(std::move(arrived));
}

void CameraMoves::FollowPlayer(Character& player) {
    const vec3 o = PlayOffset();
    CameraFollowPlayer* follow = Follow();
    if (follow) follow->SetTarget(&player.GetTransform(), o);
    Camera* c = camera.Get();
    if (!c) return;
    // The tween finishes 0.75 s later, when the component may be gone. The Ref then reads empty,
    // where a raw pointer would dangle.
    Ref<CameraFollowPlayer> followRef(follow);
    TweenManager& tweens = TweenManager::Of(c->GetWorld());
    tweens.Move(c->GetTransform(), player.GetTransform().Position() + o, 0.75f).SetEase(Ease::OutQuad);
    tweens.Rotate(c->GetTransform(), Pitch(playAngle), 0.75f).OnComplete([followRef] {
        if (followRef) followRef->SetEnabled(true);
    });
}

void CameraMoves::CloseUpOnSeeker(Character& seeker) {
    const quat R = Pitch(playAngle);
    // The play offset is handed over already here, although the close-up uses its own distance:
    // FollowSeeker takes its destination from the follow component, so this call has to come
    // first.
    if (CameraFollowPlayer* follow = Follow()) follow->SetTarget(&seeker.GetTransform(), PlayOffset());
    Camera* c = camera.Get();
    if (!c) return;
    TweenManager& tweens = TweenManager::Of(c->GetWorld());
    tweens.Move(c->GetTransform(), seeker.GetTransform().Position() - (R * kForward) * startDistanceSeek, 2.0f)
        .SetEase(Ease::OutQuad);
    tweens.Rotate(c->GetTransform(), R, 2.0f);
}

void CameraMoves::FollowSeeker(Character& seeker, std::function<void()> arrived) {
    Camera* c = camera.Get();
    if (!c) return;
    CameraFollowPlayer* follow = Follow();
    Ref<CameraFollowPlayer> followRef(follow);
    const vec3 offset = follow ? follow->offset : vec3(0.0f);
    // Only the position needs a tween, because the close-up has already turned the camera to the
    // play pitch.
    TweenManager::Of(c->GetWorld())
        .Move(c->GetTransform(), seeker.GetTransform().Position() + offset, 0.75f)
        .OnComplete([followRef, arrived = std::move(arrived)] {
            if (followRef) followRef->SetEnabled(true);
            if (arrived) arrived();
        });
}

void CameraMoves::StopFollowing() {
    if (CameraFollowPlayer* follow = Follow()) follow->SetEnabled(false);
}

}  // namespace hideout
