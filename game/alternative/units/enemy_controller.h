#pragma once
// EnemyController: a computer-driven unit, a hider (`isVictim`) or the seeker. Its behaviour graph
// (the unit's behaviour controller) walks it over the navigation mesh; its live state runs the
// current node and catches what its radars see. It has a context of its own, a child of the root
// context holding the controller and an injector over that child, so the live state's and the
// nodes' EnemyController field is this controller.
//
// A seeker hears: LastHeardVictim keeps the nearest noise heard since a node last consumed it;
// "nothing heard" is its own value (empty), so a noise at the world's origin counts like any other.
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/state_manager.h"
#include "game/alternative/units/enemy_state.h"

namespace hideout::alt {

class Context;
class GameConfig;
class UnitView;

class EnemyController : public std::enable_shared_from_this<EnemyController> {
public:
    // Agents turn and speed up at once: a unit reaches its walking speed within a frame.
    static constexpr float kAcceleration = 10000.0f;

    // Made for `view` over the root context `context`; removes any outline of the unit.
    static std::shared_ptr<EnemyController> Create(UnitView* view, const std::shared_ptr<Context>& context);
    ~EnemyController();
    EnemyController(const EnemyController&) = delete;
    EnemyController& operator=(const EnemyController&) = delete;

    UnitView* View() const { return _view.Get(); }
    vec2 Position() const;
    void SetPosition(vec2 position);
    // [m/s] walking speed and [deg/s] turning speed of computer-driven units.
    float Speed() const;
    float RotationSpeed() const;
    const std::optional<vec2>& LastHeardVictim() const { return lastHeardVictim_; }
    void SetLastHeardVictim(std::optional<vec2> position) { lastHeardVictim_ = position; }

    // Lives as a hider (`isVictim`) or the seeker, driven by its behaviour graph from its start;
    // its object is named "Enemy_Victim" or "Enemy".
    void Live(bool isVictim);
    // Caught: the live state ends and the unit plays "Died".
    void Kill();
    // The live state ends.
    void Dispose();
    // The unit of the victim the radars see, or none.
    UnitView* GetSeenVictim() const;

    const std::shared_ptr<Context>& GetContext() const { return context_; }

    static constexpr auto InjectFields() {
        return injection::Fields<EnemyController>().Private<&EnemyController::_config>();
    }

private:
    EnemyController() = default;

    std::shared_ptr<GameConfig> _config;
    Ref<UnitView> _view;
    std::shared_ptr<Context> context_;
    std::shared_ptr<StateManager<EnemyState>> _enemyStateManager;
    std::optional<vec2> lastHeardVictim_;
};

}  // namespace hideout::alt
