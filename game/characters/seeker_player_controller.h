#pragma once
// SeekerPlayerController: turns the on-screen joystick into movement of the seeker when the user
// seeks, and runs the catch test on every hider every frame.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/characters/hider.h"

namespace hideout {

class CharacterController;
class Joystick;
class Seeker;

class SeekerPlayerController : public Component {
public:
    Ref<Seeker> seeker;
    Ref<CharacterController> characterMover;
    Ref<Joystick> joystick;
    float speedMultiplier = 1.0f;
    vec3 moveDirection{0.0f};
    float moveSpeed = 0.0f;
    bool isMoving = false;
    bool isPlaying = false;

    static constexpr float kSpeedCap = 10.0f;  // [units/s]

    void SetUp(Seeker* seekerToSteer, CharacterController* cc);
    void OnStartGame();
    void OnStopGame();
    void SetSpeedMultiplier(float value);

    void Update() override;
    void OnDestroy() override;
};

}  // namespace hideout
