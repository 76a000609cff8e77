#pragma once
// The game's side of the program options that drive it from outside: the trace file, a timed
// input script and the autoplay bot. Scripts and the bot act only through the joystick and the
// screens' buttons, like a user.
#include "engine/core/world.h"
#include "engine/platform/app_options.h"
#include "engine/platform/input_script.h"

namespace hideout {

// Hooks that let a script steer the on-screen joystick (through the gamepad stick, held until
// changed) and press visible buttons by name.
InputHooks MakeGameInputHooks(World& world);

// Opens the trace (options.trace), traces advertisements, and adds the input script player
// (options.inputScript) and the autoplay bot (options.autoplay) to the world. Call once, after
// the engine systems exist.
void InstallGameHooks(World& world, const AppOptions& options);

}  // namespace hideout
