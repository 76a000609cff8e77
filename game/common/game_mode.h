#pragma once
// GameMode: what the user plays in a level play: one of the hiders, or the seeker.
namespace hideout {

enum class GameMode { Hide = 0, Seek = 1 };

// "hide" or "seek", as the level events report the mode.
inline const char* GameModeText(GameMode mode) { return mode == GameMode::Seek ? "seek" : "hide"; }

}  // namespace hideout
