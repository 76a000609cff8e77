#pragma once
// Builds the alternative game's screens on a canvas of their own, in the main game's look: the
// menu (title, the level's name, "HIDE" and "SEEK"), the in-play display (the time and its bar,
// the coin counter, the caught-units slots, the start countdown, the seeker arrow and the
// joystick) and the end screen (the outcome and "BtnRestart"). All start hidden; the states and
// mediators show them.
#include <string>

namespace hideout {
class World;
}

namespace hideout::alt {

class EndGameHud;
class GameHud;
class MenuHud;
class UnitsHolderHud;

struct Screens {
    MenuHud* menu = nullptr;
    GameHud* game = nullptr;
    UnitsHolderHud* unitsHolder = nullptr;  // part of the in-play display
    EndGameHud* endGame = nullptr;
};

// Slots of the caught-units display: every unit of a level but the seeker.
inline constexpr int kUnitSlots = 6;

Screens BuildScreens(World& world, const std::string& title);

}  // namespace hideout::alt
