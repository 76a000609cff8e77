#pragma once
// Builds the alternative game's screens on a canvas of their own: the menu (title, the level's
// name, "HIDE" and "SEEK") and the in-play display (the joystick area). Both start hidden; the
// states show them.
#include <string>

namespace hideout {
class World;
}

namespace hideout::alt {

class GameHud;
class MenuHud;

struct Screens {
    MenuHud* menu = nullptr;
    GameHud* game = nullptr;
};

Screens BuildScreens(World& world, const std::string& title);

}  // namespace hideout::alt
