#pragma once
// GameHud: the alternative game's in-play display. It holds the on-screen joystick that steers the
// player's unit; the play states show it for the length of a level play.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class Joystick;
}

namespace hideout::alt {

class GameHud : public Component {
public:
    Ref<Joystick> joystick;

    void Show();
    void Hide();
    bool IsShown() const;
};

}  // namespace hideout::alt
