#pragma once
// GameHud: the alternative game's in-play display: the start countdown with its caption, the
// remaining time, the player's coins and the on-screen joystick that steers the player's unit. The
// play states show it for the length of a level play; GameHudMediator drives it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class Joystick;
class Text;
}  // namespace hideout

namespace hideout::alt {

class GameHud : public Component {
public:
    // --- Layout ---
    Ref<Text> _txtTimeToHide;       // countdown digits
    Ref<Text> _txtTimeToHideLabel;  // the countdown's caption
    Ref<Text> _txtTimeLeft;         // remaining time
    Ref<Text> _txtCoins;            // the player's coins
    Ref<Joystick> joystick;

    void Show();
    void Hide();
    bool IsShown() const;

    void SetTimeToHideLabelText(const std::string& text);
    float TimeToHide() const { return _time; }
    // The countdown at `seconds`: its digits read ceil(seconds), shown while that is 0 or more.
    void SetTimeToHide(float seconds);
    // Shows the time left of a timed part that began at `startTime` (game clock) and lasts
    // `duration` seconds ("0:07", "1:15"); hides it when `duration` is 0 or less (a level that never
    // times out). True when the time is up. `isGreenTimeRemain` is the hide play's side of the
    // last seconds' colour.
    bool SetTimeLeft(double startTime, float duration, bool isGreenTimeRemain);
    int Coins() const { return _coins; }
    void SetCoins(int coins);

    // "0:07", "1:15": whole seconds rounded up.
    static std::string FormatTimeLeft(double seconds);

private:
    int _roundedTime = 0;
    int _shownSeconds = -1;  // what the time label reads
    int _coins = 0;
    float _time = 0.0f;
};

}  // namespace hideout::alt
