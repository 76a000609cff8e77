/*
 * Shared joystick steering on top of a capsule mover. Attach shapes the capsule and subscribes to
 * the character's start and stop, and OnDestroy unsubscribes. Subclasses pass the result of
 * StickMagnitude to Move, which turns the character, ramps its speed and hands the velocity to the
 * mover.
 */
#include "game/characters/player_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/joystick.h"
#include "game/characters/character.h"

namespace hideout {

void PlayerController::Attach(Character* character, CharacterController* cc, float radius) {
    characterMover = cc;
    if (cc) {
        // Centre 0.4 with height 0.8 puts the capsule's bottom at the object's origin.
        cc->center = vec3(0.0f, 0.4f, 0.0f);
        cc->height = 0.8f;
        cc->radius = radius;
    }
    if (character) character->AddPlayListeners(this);
}

void PlayerController::OnDestroy() {
    // The stop handler goes too: a handler of a freed controller must never be called.
    if (Character* c = Steered()) c->RemovePlayListeners(this);
}

void PlayerController::SetSpeedMultiplier(float value) {
    if (value == speedMultiplier) return;
    speedMultiplier = value;
    if (Character* c = Steered()) c->SetAnimationSpeed(value);
}

float PlayerController::StickMagnitude() const {
    const Joystick* stick = joystick.Get();
    if (!stick || !stick->IsTouched()) return 0.0f;
    const float m = std::min(kCeiling, glm::length(vec2(stick->Horizontal(), stick->Vertical())));
    return m > kDeadZone ? m : 0.0f;
}

void PlayerController::Move(Character& character, float magnitude, float speedCap) {
    const Joystick* stick = joystick.Get();
    if (!stick) return;
    Transform& t = character.GetTransform();
    // The share of the remaining turn and speed gap closed this frame. At 0.02 s it is 0.4, so a
    // ramp from 0 towards 5.3 gives 2.12, then about 3.39.
    const float k = std::clamp(kResponse * GetWorld().time.deltaTime, 0.0f, 1.0f);
    // Converts the stick's angle into a turn about the up axis: pushed up (0, 1) gives 0 degrees,
    // pushed right (1, 0) gives 90.
    const float heading = 90.0f - glm::degrees(std::atan2(stick->Vertical(), stick->Horizontal()));
    const quat target = glm::angleAxis(glm::radians(heading), kUp);
    t.SetRotation(glm::normalize(glm::slerp(t.Rotation(), target, k)));
    const float top = std::min(magnitude * speedMultiplier * kSpeedPerUnit, speedCap);
    moveSpeed = glm::mix(moveSpeed, top, k);
    moveDirection = t.Forward() * moveSpeed;
    if (CharacterController* cc = characterMover.Get()) cc->SimpleMove(moveDirection);
}

}  // namespace hideout
