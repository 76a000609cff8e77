#pragma once
// PlayerController: the unit the player steers. It has a context of its own, a child of the root
// context holding the controller and an injector over that child, so its live state's
// PlayerController field is this controller. While the player steers the unit, the character
// mover moves it (walls stop it) and its navigation agent rests.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/state_manager.h"
#include "game/alternative/units/player_state.h"

namespace hideout::alt {

class Context;
class GameConfig;
class UnitView;

class PlayerController : public std::enable_shared_from_this<PlayerController> {
public:
    // Made for `player` over the root context `context`; names the unit's object "Player" and
    // outlines its body with the game view's outline materials.
    static std::shared_ptr<PlayerController> Create(const std::shared_ptr<Context>& context, UnitView* player);
    ~PlayerController();
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    UnitView* View() const { return _view.Get(); }
    vec2 Position() const;
    bool IsDied() const;

    // Lives as a hider (`isVictim`) or as the seeker: steered from the joystick from now on.
    void Live(bool isVictim);
    // Caught: the live state ends and the unit plays "Died".
    void Kill();
    // The live state ends (the unit stays where it is).
    void Dispose();
    // The unit of the victim the player's radars see, or none.
    UnitView* RaycastVictim() const;

    const std::shared_ptr<Context>& GetContext() const { return context_; }

    static constexpr auto InjectFields() {
        return injection::Fields<PlayerController>().Private<&PlayerController::_config>();
    }

private:
    PlayerController() = default;
    // The joystick steers the unit through the character mover; its agent rests meanwhile.
    void SetSteered(bool steered);

    std::shared_ptr<GameConfig> _config;
    Ref<UnitView> _view;
    std::shared_ptr<Context> context_;
    std::shared_ptr<StateManager<PlayerState>> _playerStateManager;
};

}  // namespace hideout::alt
