#pragma once
// SeekerPlayerController: turns the on-screen joystick into movement of the seeker when the user
// seeks, and runs the catch test on every hider every frame.
#include "engine/core/object.h"
#include "game/characters/player_controller.h"

namespace hideout {

class Seeker;

class SeekerPlayerController : public PlayerController {
public:
    Ref<Seeker> seeker;

    static constexpr float kSpeedCap = 10.0f;  // [units/s]

    void SetUp(Seeker* seekerToSteer, CharacterController* cc);
    Character* Steered() const override;

    void Update() override;
};

}  // namespace hideout
