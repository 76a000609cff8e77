#pragma once
// GameParam: the keys of the alternative game's tuning values (GameConfig).
#include <cstdint>
#include <string_view>

namespace hideout::alt {

enum class GameParam : int32_t {
    Speed = 0,
    AngleLerpFactor = 1,
    UnitRotateSpeed = 2,
    EnemySpeed = 3,
    GameStartDelayDuration = 4,
    CoinRadius = 5,
    CameraGameZoom = 6,
    CameraMenuZoom = 7,
    CameraSeekZoom = 8,
    CoinsByRescue = 9,
    AudibilityRadius = 10,
    MinDistanceToEnemy = 11,
    RescueReloadDuration = 12,
};

// The key's name ("RescueReloadDuration"); "GameParam(<n>)" for a value outside the list.
std::string_view GameParamName(GameParam param);

}  // namespace hideout::alt
