#pragma once
// UnitsHolderHudMediator: while a level play lasts, the caught-units display has one slot per
// hider (every unit but the seeker) and counts the units caught now: a catch fills a slot, a
// rescue empties one. A hide play counts in yellow (the player's own capture too), a seek play in
// green.
#include <memory>

#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/ui/units_holder_hud.h"

namespace hideout::alt {

class GameManager;
class UnitView;

class UnitsHolderHudMediator : public ViewMediator<UnitsHolderHud> {
public:
    explicit UnitsHolderHudMediator(bool isHided) : _isHided(isHided) {}

    static constexpr auto InjectFields() {
        return injection::Fields<UnitsHolderHudMediator>()
            .Private<&UnitsHolderHudMediator::_gameManager, &UnitsHolderHudMediator::_levelView>();
    }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnUnitKilled(UnitView* unit);
    void OnUnitRescued(UnitView* unit);

    std::weak_ptr<GameManager> _gameManager;
    Ref<LevelView> _levelView;
    bool _isHided;
};

}  // namespace hideout::alt
