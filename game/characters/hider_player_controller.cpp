/*
 * Each frame of play, turns the stick into movement and switches the hider between walking and
 * idle. The isMoving flag marks the edges, so each switch happens once per push or release of the
 * stick.
 */
#include "game/characters/hider_player_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "game/characters/hider.h"

namespace hideout {

void HiderPlayerController::SetUp(Hider* hiderToSteer, CharacterController* cc) {
    hider = hiderToSteer;
    Attach(hiderToSteer, cc, 0.25f);
    if (cc) cc->slopeLimit = 60.0f;
    if (hiderToSteer) hiderToSteer->ToIdleState();
}

Character* HiderPlayerController::Steered() const { return hider.Get(); }

void HiderPlayerController::Update() {
    if (!isPlaying) return;
    Hider* h = hider.Get();
    if (!h) return;
    // A caught hider reads as an untouched stick and so takes the stopping path below.
    const float m = h->state != Hider::State::Caught ? StickMagnitude() : 0.0f;
    if (m > 0.0f) {
        Move(*h, m, kSpeedCap);
        if (!isMoving) {
            h->ToMoveState();
            isMoving = true;
        }
        return;
    }
    if (isMoving) {
        // Going idle here would overwrite the Caught state and end the catch without a release.
        if (h->state != Hider::State::Caught) h->ToIdleState();
        isMoving = false;
    }
    moveSpeed = 0.0f;
}

}  // namespace hideout
