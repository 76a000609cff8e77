#pragma once
// CagesManager: while a level play lasts, every caught unit gets a cage from the game view's pool,
// as a child at its own origin (so the cage goes where the unit goes), and gives it back when the
// unit is freed; at the play's end every cage goes back. A pool that gives no cage leaves the unit
// without one.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/level/game_view.h"

namespace hideout {
class GameObject;
class Transform;
}  // namespace hideout

namespace hideout::alt {

class GameManager;
class UnitView;

class CagesManager : public ViewMediator<GameView> {
public:
    // The cage on `unit`, or none.
    Transform* CageOf(const UnitView* unit) const;

    static constexpr auto InjectFields() {
        return injection::Fields<CagesManager>().Private<&CagesManager::_gameManager>();
    }

protected:
    void Show() override;
    void Hide() override;

private:
    struct Cage {
        Ref<UnitView> unit;
        Ref<GameObject> cage;
    };
    void OnUnitKilled(UnitView* unit);
    void OnUnitRescued(UnitView* unit);
    ComponentPoolFactory* Pool() const;

    std::weak_ptr<GameManager> _gameManager;
    std::vector<Cage> _cagesMap;
};

}  // namespace hideout::alt
