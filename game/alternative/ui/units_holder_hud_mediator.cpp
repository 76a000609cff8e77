/*
 * Keeps the caught-units display in step with a play: Show() sets up the slots and then listens
 * for kills and rescues, each of which moves the count by one until Hide() stops listening.
 */
#include "game/alternative/ui/units_holder_hud_mediator.h"

#include "game/alternative/units/game_manager.h"

namespace hideout::alt {

void UnitsHolderHudMediator::Show() {
    const LevelView* level = _levelView.Get();
    // The seeker is among the level's units, hence the minus one: 7 units give 6 slots. No level
    // or an empty one gives 0, not -1.
    const int hiders = level && !level->units.empty() ? int(level->units.size()) - 1 : 0;
    if (UnitsHolderHud* hud = _view.Get()) hud->SwitchToMode(!_isHided, hiders);
    if (auto manager = _gameManager.lock()) {
        manager->UNIT_KILLED().Add(Callback<UnitView*>::Member(this, &UnitsHolderHudMediator::OnUnitKilled));
        manager->UNIT_RESCUED().Add(Callback<UnitView*>::Member(this, &UnitsHolderHudMediator::OnUnitRescued));
    }
}

void UnitsHolderHudMediator::Hide() {
    if (auto manager = _gameManager.lock()) {
        manager->UNIT_KILLED().Remove(Callback<UnitView*>::Member(this, &UnitsHolderHudMediator::OnUnitKilled));
        manager->UNIT_RESCUED().Remove(Callback<UnitView*>::Member(this, &UnitsHolderHudMediator::OnUnitRescued));
    }
}

void UnitsHolderHudMediator::OnUnitKilled(UnitView*) {
    if (UnitsHolderHud* hud = _view.Get()) hud->SetCount(hud->Count() + 1);
}

void UnitsHolderHudMediator::OnUnitRescued(UnitView*) {
    if (UnitsHolderHud* hud = _view.Get()) hud->SetCount(hud->Count() - 1);
}

}  // namespace hideout::alt
