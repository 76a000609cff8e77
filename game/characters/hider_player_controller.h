#pragma once
// HiderPlayerController: turns the on-screen joystick into movement of the user's hider through
// its capsule mover.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class CharacterController;
class Hider;
class Joystick;

class HiderPlayerController : public Component {
public:
    Ref<Hider> hider;
    Ref<CharacterController> characterMover;
    Ref<Joystick> joystick;        // set by the game controller before SetUp
    float speedMultiplier = 1.0f;  // the speed booster changes it
    vec3 moveDirection{0.0f};      // last velocity handed to the mover
    float moveSpeed = 0.0f;        // [units/s] along the forward direction
    bool isMoving = false;
    bool isPlaying = false;

    static constexpr float kSpeedCap = 8.0f;  // [units/s]

    void SetUp(Hider* hiderToSteer, CharacterController* cc);
    void OnStartGame();
    void OnStopGame();
    void SetSpeedMultiplier(float value);

    void Update() override;
    void OnDestroy() override;
};

}  // namespace hideout
