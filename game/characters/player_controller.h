#pragma once
// PlayerController: what the two joystick controllers share: the capsule mover and the on-screen
// joystick, the steering (dead zone and ceiling of the stick, the turn towards the pushed
// direction, the speed ramp and its multiplier), and following the character's start and stop.
// HiderPlayerController and SeekerPlayerController decide what the character does with it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class Character;
class CharacterController;
class Joystick;

class PlayerController : public Component {
public:
    static constexpr float kDeadZone = 0.25f;      // stick magnitudes up to this do not move
    static constexpr float kCeiling = 3.5f;        // larger magnitudes count as this
    static constexpr float kSpeedPerUnit = 3.25f;  // [units/s] top speed per unit of magnitude
    static constexpr float kResponse = 20.0f;      // per second, turn and speed ramp
    // [units/s] the play joystick pushed all the way, in both modes: faster than the computer
    // characters (4.2), and slow enough that the speed booster's 1.5 still counts (7.95, just
    // under the hider's cap of 8). At the caps themselves the booster did nothing and the levels
    // could not be made hard enough in hide mode (docs/decisions.md).
    static constexpr float kTopSpeed = 5.3f;
    static constexpr float kFullDeflection = kTopSpeed / kSpeedPerUnit;  // the stick magnitude for it

    Ref<CharacterController> characterMover;
    Ref<Joystick> joystick;        // set by the game controller before SetUp
    float speedMultiplier = 1.0f;  // the speed booster changes it
    vec3 moveDirection{0.0f};      // last velocity handed to the mover
    float moveSpeed = 0.0f;        // [units/s] along the forward direction
    bool isMoving = false;
    bool isPlaying = false;

    // The character it steers.
    virtual Character* Steered() const = 0;

    void OnStartGame() { isPlaying = true; }
    void OnStopGame() { isPlaying = false; }
    // Also plays the character's animations at the new speed.
    void SetSpeedMultiplier(float value);

    void OnDestroy() override;

protected:
    // Gives the mover the controller's capsule and follows the character's start and stop.
    void Attach(Character* character, CharacterController* cc, float radius);
    // The joystick's magnitude clamped to the ceiling, or 0 when the stick is not touched or
    // inside the dead zone.
    float StickMagnitude() const;
    // Turns the character towards the stick's heading, ramps moveSpeed towards the top speed for
    // `magnitude` (at most `speedCap` units/s) and moves it along its new forward direction.
    void Move(Character& character, float magnitude, float speedCap);
};

}  // namespace hideout
