#include "game/characters/seeker_player_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/joystick.h"
#include "game/characters/player_steering.h"
#include "game/characters/seeker.h"

namespace hideout {

void SeekerPlayerController::SetUp(Seeker* seekerToSteer, CharacterController* cc) {
    seeker = seekerToSteer;
    characterMover = cc;
    if (cc) {
        cc->center = vec3(0.0f, 0.4f, 0.0f);
        cc->height = 0.8f;
        cc->radius = 0.4f;
    }
    if (!seekerToSteer) return;
    seekerToSteer->OnStartGame.Add(Callback<>::Member(this, &SeekerPlayerController::OnStartGame));
    seekerToSteer->OnStopGame.Add(Callback<>::Member(this, &SeekerPlayerController::OnStopGame));
    seekerToSteer->ToStartState();
}

void SeekerPlayerController::OnDestroy() {
    // The stop handler goes too: a handler of a freed controller must never be called.
    if (Seeker* s = seeker.Get()) {
        s->OnStartGame.Remove(Callback<>::Member(this, &SeekerPlayerController::OnStartGame));
        s->OnStopGame.Remove(Callback<>::Member(this, &SeekerPlayerController::OnStopGame));
    }
}

void SeekerPlayerController::OnStartGame() { isPlaying = true; }

void SeekerPlayerController::OnStopGame() { isPlaying = false; }

void SeekerPlayerController::SetSpeedMultiplier(float value) {
    if (value == speedMultiplier) return;
    speedMultiplier = value;
    if (Seeker* s = seeker.Get()) s->SetAnimationSpeed(value);
}

void SeekerPlayerController::Update() {
    if (!isPlaying) return;
    Seeker* s = seeker.Get();
    if (!s) return;
    ForEachHider(s->Hiders(), [&](Hider* h) {
        if (s->CanCatch(h)) h->GetCaught();
    });
    // A catch may have ended the play (the sixth one): the seeker is already celebrating.
    if (!isPlaying) return;
    const Joystick* stick = joystick.Get();
    const float m = player_steering::Magnitude(stick);
    if (m > 0.0f) {
        if (!isMoving) {
            s->ToSeekState();
            isMoving = true;
        }
        moveDirection = player_steering::Steer(s->GetTransform(), *stick, m, speedMultiplier, kSpeedCap,
                                               GetWorld().time.deltaTime, moveSpeed);
        if (CharacterController* cc = characterMover.Get()) cc->SimpleMove(moveDirection);
        return;
    }
    if (isMoving) {
        s->ToLookState();
        isMoving = false;
    }
    moveSpeed = 0.0f;
}

}  // namespace hideout
