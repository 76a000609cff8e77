#pragma once
// GameManager: the registry of a level play's controllers (the player and the computer-driven
// units) and the four events the level's mediators listen to:
//   UNIT_KILLED(unit)            a unit is caught, raised before the catch is applied
//   UNIT_RESCUED(unit)           a caught unit is freed, raised before it lives again
//   COINS_COLLECTED(unit, value) a unit is credited coins
//   UNIT_SOUND(position)         a noise at a world position
// Catching a unit that is not registered (already caught, or never handed over) changes nothing,
// and once the play is decided (Decide) no unit is caught or freed any more, so the computer units
// cannot catch the winner behind the end screen. Traced: "alt_caught", "alt_released", "alt_noise".
//
// Ownership: the root context owns the manager, the manager its controllers; its context and
// every controller's back edge to it are weak.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/listeners.h"
#include "game/util/one_listener.h"

namespace hideout::alt {

class Context;
class EnemyController;
class Injector;
class PlayerController;
class UnitView;

class GameManager {
public:
    GameManager();
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    Listeners<UnitView*> UNIT_KILLED() { return Listeners<UnitView*>(_unitKilled); }
    Listeners<UnitView*> UNIT_RESCUED() { return Listeners<UnitView*>(_unitRescued); }
    Listeners<UnitView*, int> COINS_COLLECTED() { return Listeners<UnitView*, int>(_coinsCollected); }
    Listeners<vec3> UNIT_SOUND() { return Listeners<vec3>(_unitSound); }

    const std::shared_ptr<PlayerController>& Player() const { return _player; }
    // The player's unit, or none.
    UnitView* PlayerUnit() const;
    int EnemiesCount() const { return int(_enemies.size()); }
    const std::vector<std::shared_ptr<EnemyController>>& Enemies() const { return _enemies; }

    // Makes `unit` the player's (a hider when `isVictim`, else the seeker).
    void CreatePlayer(UnitView* unit, bool isVictim);
    // Makes `unit` a computer-driven hider (`isVictim`) or seeker.
    void CreateEnemy(UnitView* unit, bool isVictim);
    // Catches `unit`: raises UNIT_KILLED, then ends its controller and plays "Died". False (and
    // nothing raised) when the unit is no registered controller's or the play is decided.
    bool Kill(UnitView* unit);
    // Frees a caught unit as a computer-driven hider, keeping its visibility; `by` is the unit
    // that freed it (for the trace). False (nothing raised) for the player's own unit, a unit that
    // is not caught, or once the play is decided.
    bool Rescue(UnitView* unit, UnitView* by = nullptr);
    void CollectCoin(UnitView* unit, int value);
    // A noise at `position`; `cause` ("walk", "coin", "door", "rescue") is for the trace, which
    // leaves out the repeats of one noise (`traced` false: a door pushed on, step after step).
    void FireSound(const vec3& position, std::string_view cause, bool traced = true);

    // The play's outcome is decided: catches and rescues stop.
    void Decide() { decided_ = true; }
    bool IsDecided() const { return decided_; }
    // Units caught now (catches less rescues) and rescues, over this level play.
    int CaughtCount() const { return caught_; }
    int RescuedCount() const { return rescued_; }

    // Ends every controller (enemies in creation order, then the player) and starts afresh.
    void Dispose();

    static constexpr auto InjectFields() {
        return injection::Fields<GameManager>().Private<&GameManager::_injector, &GameManager::_context>();
    }

private:
    OneListener<UnitView*> _unitKilled;
    OneListener<UnitView*> _unitRescued;
    OneListener<UnitView*, int> _coinsCollected;
    OneListener<vec3> _unitSound;
    std::shared_ptr<Injector> _injector;
    std::weak_ptr<Context> _context;
    std::shared_ptr<PlayerController> _player;
    std::vector<std::shared_ptr<EnemyController>> _enemies;
    int caught_ = 0;
    int rescued_ = 0;
    bool decided_ = false;
};

}  // namespace hideout::alt
