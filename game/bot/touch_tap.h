#pragma once
// TapButton: what a scripted tap and the bot's press do. A finger can press only what it
// touches: the button goes down only when a touch at its middle would reach it, not when the
// advertisement screen, the "Paused" card or a blocker lies over it.
#include <string>

namespace hideout {

class World;

// Presses the visible button named `name` when a touch at its middle reaches it; otherwise
// leaves it alone and says why in `why` ("no visible button named 'X'", "'X' is covered by
// 'PauseView'", "'X' is covered by the advertisement screen").
bool TapButton(World& world, const std::string& name, std::string& why);

}  // namespace hideout
