#pragma once
// HiderPlayerController: turns the on-screen joystick into movement of the user's hider through
// its capsule mover; a caught hider stands still.
#include "engine/core/object.h"
#include "game/characters/player_controller.h"

namespace hideout {

class Hider;

class HiderPlayerController : public PlayerController {
public:
    Ref<Hider> hider;

    static constexpr float kSpeedCap = 8.0f;  // [units/s]

    void SetUp(Hider* hiderToSteer, CharacterController* cc);
    Character* Steered() const override;

    void Update() override;
};

}  // namespace hideout
