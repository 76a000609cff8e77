/*
 * Tries catches first, then reads the stick, so a catch that ends the play also stops this frame's
 * steering. SetUp has to link the seeker before Update does anything.
 */
#include "game/characters/seeker_player_controller.h"

#include "game/characters/seeker.h"

namespace hideout {

void SeekerPlayerController::SetUp(Seeker* seekerToSteer, CharacterController* cc) {
    seeker = seekerToSteer;
    Attach(seekerToSteer, cc, 0.4f);
    if (seekerToSteer) seekerToSteer->ToStartState();
}

Character* SeekerPlayerController::Steered() const { return seeker.Get(); }

void SeekerPlayerController::Update() {
    if (!isPlaying) return;
    Seeker* s = seeker.Get();
    if (!s) return;
    ForEachHider(s->Hiders(), [&](Hider* h) {
        if (s->CanCatch(h)) h->GetCaught();
    });
    // A catch may have ended the play (the sixth one): the seeker is already celebrating.
    if (!isPlaying) return;
    const float m = StickMagnitude();
    if (m > 0.0f) {
        // The state is entered only when movement begins; doing so every frame would keep
        // restarting the walk animation.
        if (!isMoving) {
            s->ToSeekState();
            isMoving = true;
        }
        Move(*s, m, kSpeedCap);
        return;
    }
    if (isMoving) {
        s->ToLookState();
        isMoving = false;
    }
    // Standing still clears the speed, so the next push does not inherit it.
    moveSpeed = 0.0f;
}

}  // namespace hideout
