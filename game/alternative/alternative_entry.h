#pragma once
// The alternative game's entry point: registers its scenes with the world and loads its start
// scene, which starts the game on its first frame.
#include "engine/core/world.h"
#include "engine/services/services.h"

namespace hideout::alt {

// Called once by the program after the engine systems exist.
void StartAlternativeGame(World& world, const ServicesOptions& services);

}  // namespace hideout::alt
