#pragma once
// The game's entry point: registers the game's scenes with the world and builds the first one.
#include "engine/core/world.h"
#include "engine/platform/app_options.h"

namespace hideout {

// Called once by the program after the engine systems exist.
void StartGame(World& world, const AppOptions& options);

}  // namespace hideout
