#pragma once
// EnemyLiveState: a computer-driven unit, alive. Entering it restarts the unit's behaviour graph,
// paused until its first node announces itself. Every frame in the timer's late step it catches
// what its radars see, then runs the current node (or, once that node has completed, lets it go:
// the next one arrives when the graph enters its state). A seeker listens to the game manager's
// noises and keeps the nearest one (EnemyController::LastHeardVictim); hiders do not listen.
#include <memory>

#include "engine/core/math.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/units/enemy_state.h"

namespace hideout {
class StateMachineBehaviour;
}

namespace hideout::alt {

class EnemyController;
class GameManager;
class Injector;
class Node;
class Timer;
class UnitView;

class EnemyLiveState : public EnemyState {
public:
    void Initialize() override;
    void Dispose() override;

    // The node the unit runs now, or none.
    Node* CurrentNode() const;

    // Whether a seeker at `unit` that last heard `last` (none: nothing yet) takes a noise at
    // `noise`: when nothing was heard, or the noise is strictly nearer than the last one.
    static bool Hears(vec2 unit, const vec2* last, vec2 noise);

    static constexpr auto InjectFields() {
        return injection::Fields<EnemyLiveState>()
            .Private<&EnemyLiveState::_timer, &EnemyLiveState::_enemyController, &EnemyLiveState::_injector,
                     &EnemyLiveState::_gameManager>();
    }

private:
    void OnNodeEntered(Node* node);
    void OnPostTick();
    void OnHearUnit(vec3 position);
    void DisposeNode();

    std::shared_ptr<Timer> _timer;
    std::weak_ptr<EnemyController> _enemyController;
    std::shared_ptr<Injector> _injector;
    std::weak_ptr<GameManager> _gameManager;
    // A handle: the node belongs to the unit's behaviour controller and reads empty once that lets
    // go of it.
    std::weak_ptr<StateMachineBehaviour> _currentNode;
    bool live_ = false;
};

}  // namespace hideout::alt
