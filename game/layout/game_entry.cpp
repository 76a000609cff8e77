#include "game/layout/game_entry.h"

namespace hideout {

void StartGame(World& world, const AppOptions& options) {
    // The game scene is built here once the game subsystems exist.
    (void)world;
    (void)options;
}

}  // namespace hideout
