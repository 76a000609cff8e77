#pragma once
// The game's side of the program options that drive it from outside: the trace file, a timed
// input script, the autoplay bot and random input. Scripts and the bot act only through the
// joystick and the screens' buttons, like a user.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/input_script.h"

namespace hideout {

struct HookOptions {
    std::string trace;        // trace file; empty: no trace
    std::string inputScript;  // timed input; empty: none
    bool autoplay = false;
    std::optional<uint64_t> monkey;  // seed of the random input
};

// Hooks that let a script steer the on-screen joystick (through the gamepad stick, held until
// changed) and press visible buttons by name.
InputHooks MakeGameInputHooks(World& world);

// Opens the trace (options.trace), traces advertisements, and adds the input script player
// (options.inputScript), the autoplay bot (options.autoplay) and the random input
// (options.monkey) to the world. Call once, after the engine systems exist.
void InstallGameHooks(World& world, const HookOptions& options);

}  // namespace hideout
