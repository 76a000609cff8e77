#pragma once
// The game's entry point: starts the outside services, registers the game's scene with the world,
// builds it, and adds what drives the game from the command line (trace, script, bot, random
// input, memory report).
#include "engine/core/world.h"
#include "game/entry/game_options.h"

namespace hideout {

// Called once by the program after the engine systems exist.
void StartGame(World& world, const GameOptions& options);
// Called once by the program at the end of the run, before the world hears of the quit.
void EndGame(World& world);

}  // namespace hideout
