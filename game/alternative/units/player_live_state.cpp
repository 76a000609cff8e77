/*
 * Moves the player's unit once per timer tick between Initialize() and Dispose(). Initialize()
 * finds the unit through the controller and the joystick through the game view's display, then
 * subscribes OnTick(), which reports a seen victim to the game manager and applies the yaw and
 * speed that Steer() works out. The flag subscribed_ guards the unsubscribing and also tells a
 * running tick that its state has ended.
 */
#include "game/alternative/units/player_live_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/joystick.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/core/log.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/player_controller.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

// For yaw 0, a stick at (0.5, 0.5), 0.02 s, speed 5 and turning factor 10: the target is 45
// degrees, so lag is 0.5; the squared deflection is 0.5, so t is 0.1. The new yaw is 4.5 and the
// speed 0.5 * 5 * 0.707, about 1.77.
Steering PlayerLiveState::Steer(float yaw, float horizontal, float vertical, float deltaTime, float speed,
                                float angleLerpFactor) {
    const float magnitude = std::sqrt(horizontal * horizontal + vertical * vertical);
    // The horizontal part comes first, so the angle runs from +z towards +x: (0, 1) gives 0 and
    // (1, 0) gives 90 degrees.
    const float target = glm::degrees(std::atan2(horizontal, vertical));
    const float remaining = DeltaAngle(yaw, target);
    const float lag = std::clamp(std::abs(remaining) / 90.0f, 0.0f, 1.0f);
    // Held at 1 so that a long frame ends the turn on the target instead of swinging past it.
    const float t = std::clamp(angleLerpFactor * deltaTime * magnitude * magnitude, 0.0f, 1.0f);
    Steering s;
    s.yaw = yaw + remaining * t;
    s.speed = std::min((1.0f - lag) * speed * magnitude, kMaxSpeed);
    return s;
}

void PlayerLiveState::Initialize() {
    auto controller = _playerController.lock();
    _unit = Ref<UnitView>(controller ? controller->View() : nullptr);
    GameView* view = _view.Get();
    GameHud* hud = view ? view->gameHud.Get() : nullptr;
    _joystick = Ref<Joystick>(hud ? hud->joystick.Get() : nullptr);
    if (!_joystick) Log::Warning("PlayerLiveState: the in-play display has no joystick; the player's unit stands");
    if (_timer) {
        _timer->TICK().Add(Callback<>::Member(this, &PlayerLiveState::OnTick));
        subscribed_ = true;
    }
}

void PlayerLiveState::Dispose() {
    if (_timer && subscribed_) _timer->TICK().Remove(Callback<>::Member(this, &PlayerLiveState::OnTick));
    subscribed_ = false;
}

void PlayerLiveState::OnTick() {
    auto controller = _playerController.lock();
    UnitView* unit = _unit.Get();
    if (!controller || !unit) return;
    if (UnitView* seen = controller->RaycastVictim())
        if (auto manager = _gameManager.lock()) manager->Kill(seen);
    // The catch may have ended this play's live state.
    if (!subscribed_) return;

    const Joystick* joystick = _joystick.Get();
    if (!joystick || !joystick->IsTouched()) {
        unit->Idle();
        return;
    }
    unit->Walk();
    const float dt = unit->GetWorld().time.deltaTime;
    const float speed = _config ? _config->GetValue(GameParam::Speed) : 0.0f;
    const float lerp = _config ? _config->GetValue(GameParam::AngleLerpFactor) : 0.0f;
    const Steering s = Steer(unit->Rotation(), joystick->Horizontal(), joystick->Vertical(), dt, speed, lerp);
    unit->SetRotation(s.yaw);
    // Taken after the new yaw is set, so the step follows the turned unit. Dropping y and
    // normalising again keeps the full speed along the ground.
    const vec3 forward = glm::normalize(unit->GetTransform().Forward() * vec3(1.0f, 0.0f, 1.0f));
    if (CharacterController* mover = unit->_capsuleCollider.Get()) mover->SimpleMove(forward * s.speed);
}

}  // namespace hideout::alt
