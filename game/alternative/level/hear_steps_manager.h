#pragma once
// HearStepsManager: while a level play lasts (from the moment it has a player), the noises of the
// level: a hider that starts to walk makes one where it stands ("walk"), a hider that pushes a
// door one where it is ("door"). With `isShowEffects` (a seek play, where the hiders are
// invisible) a puff from the game view's pool marks where any unit but the player's starts to
// walk. Puffs that have played out go back to the pool.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/level/pooled_effects.h"
#include "game/alternative/units/animation_type.h"

namespace hideout {
class Collider;
}

namespace hideout::alt {

class DoorView;
class GameManager;
class Timer;
class UnitView;

class HearStepsManager : public ViewMediator<LevelView> {
public:
    explicit HearStepsManager(bool isShowEffects) : _isShowEffects(isShowEffects) {}

    size_t RunningEffects() const { return _effects.Count(); }

    static constexpr auto InjectFields() {
        return injection::Fields<HearStepsManager>()
            .Private<&HearStepsManager::_timer, &HearStepsManager::_gameView, &HearStepsManager::_gameManager,
                     &HearStepsManager::_levelView>();
    }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();
    void OnDoorCollision(const DoorView* door, Collider* collider);
    ComponentPoolFactory* Pool() const;

    std::shared_ptr<Timer> _timer;
    Ref<GameView> _gameView;
    std::weak_ptr<GameManager> _gameManager;
    Ref<LevelView> _levelView;
    bool _isShowEffects;
    PooledEffects _effects{16};
    std::vector<AnimationType> _animations;  // each unit's animation at the last check
};

}  // namespace hideout::alt
