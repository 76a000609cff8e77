#pragma once
// PlayerLiveState: the player's unit, alive and steered. Every frame in the timer's per-frame step
// it catches what its radars see (a seeking player), then steers from the joystick: it turns the
// unit towards the joystick's direction (up is world +z, right is +x), faster the further the
// stick is pushed (the turning factor grows with the square of the deflection), and walks it
// forward as fast as the deflection allows, slowed by how far it still has to turn (no forward
// motion while 90 degrees or more remain) and never faster than kMaxSpeed. The character mover
// moves it, so walls stop it.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/units/player_state.h"

namespace hideout {
class Joystick;
}

namespace hideout::alt {

class GameConfig;
class GameManager;
class PlayerController;
class Timer;
class UnitView;

// One frame of the joystick steering, as numbers.
struct Steering {
    float yaw = 0.0f;    // [deg] the unit's new yaw
    float speed = 0.0f;  // [m/s] forward speed
};

class PlayerLiveState : public PlayerState {
public:
    static constexpr float kMaxSpeed = 4.0f;  // [m/s]

    void Initialize() override;
    void Dispose() override;

    // The steering rule: from the unit's yaw, the joystick's horizontal and vertical deflection,
    // the frame time and the tuning values (walking speed, turning factor).
    static Steering Steer(float yaw, float horizontal, float vertical, float deltaTime, float speed,
                          float angleLerpFactor);

    static constexpr auto InjectFields() {
        return injection::Fields<PlayerLiveState>()
            .Private<&PlayerLiveState::_timer, &PlayerLiveState::_view, &PlayerLiveState::_playerController,
                     &PlayerLiveState::_config, &PlayerLiveState::_gameManager>();
    }

private:
    void OnTick();

    std::shared_ptr<Timer> _timer;
    Ref<GameView> _view;
    std::weak_ptr<PlayerController> _playerController;
    std::shared_ptr<GameConfig> _config;
    std::weak_ptr<GameManager> _gameManager;
    Ref<Joystick> _joystick;
    Ref<UnitView> _unit;
    bool subscribed_ = false;
};

}  // namespace hideout::alt
