#include "game/characters/hider_player_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/joystick.h"
#include "game/characters/hider.h"
#include "game/characters/player_steering.h"

namespace hideout {

void HiderPlayerController::SetUp(Hider* hiderToSteer, CharacterController* cc) {
    hider = hiderToSteer;
    characterMover = cc;
    if (cc) {
        cc->center = vec3(0.0f, 0.4f, 0.0f);
        cc->height = 0.8f;
        cc->radius = 0.25f;
        cc->slopeLimit = 60.0f;
    }
    if (!hiderToSteer) return;
    hiderToSteer->OnStartGame.Add(Callback<>::Member(this, &HiderPlayerController::OnStartGame));
    hiderToSteer->OnStopGame.Add(Callback<>::Member(this, &HiderPlayerController::OnStopGame));
    hiderToSteer->ToIdleState();
}

void HiderPlayerController::OnDestroy() {
    if (Hider* h = hider.Get()) {
        h->OnStartGame.Remove(Callback<>::Member(this, &HiderPlayerController::OnStartGame));
        h->OnStopGame.Remove(Callback<>::Member(this, &HiderPlayerController::OnStopGame));
    }
}

void HiderPlayerController::OnStartGame() { isPlaying = true; }
void HiderPlayerController::OnStopGame() { isPlaying = false; }

void HiderPlayerController::SetSpeedMultiplier(float value) {
    if (value == speedMultiplier) return;
    speedMultiplier = value;
    if (Hider* h = hider.Get()) h->SetAnimationSpeed(value);
}

void HiderPlayerController::Update() {
    if (!isPlaying) return;
    Hider* h = hider.Get();
    if (!h) return;
    const Joystick* stick = joystick.Get();
    const float m = h->state != Hider::State::Caught ? player_steering::Magnitude(stick) : 0.0f;
    if (m > 0.0f) {
        moveDirection = player_steering::Steer(h->GetTransform(), *stick, m, speedMultiplier, kSpeedCap,
                                               GetWorld().time.deltaTime, moveSpeed);
        if (CharacterController* cc = characterMover.Get()) cc->SimpleMove(moveDirection);
        if (!isMoving) {
            h->ToMoveState();
            isMoving = true;
        }
        return;
    }
    if (isMoving) {
        if (h->state != Hider::State::Caught) h->ToIdleState();
        isMoving = false;
    }
    moveSpeed = 0.0f;
}

}  // namespace hideout
