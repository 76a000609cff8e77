#pragma once
// GameHud: the alternative game's in-play display: the start countdown with its caption, the
// remaining time with its bar, the player's coins, the arrow that points at an off-screen seeker
// and the on-screen joystick that steers the player's unit. The play states show it for the length
// of a level play; GameHudMediator and RadarHudMediator drive it.
#include <string>

#include "engine/core/object.h"
#include "game/alternative/ui/hud_view.h"

namespace hideout {
class Image;
class Joystick;
class RectTransform;
class Text;
}  // namespace hideout

namespace hideout::alt {

class TimeCounterColors;

class GameHud : public HudView {
public:
    // --- Layout ---
    Ref<Text> _txtTimeToHide;              // countdown digits
    Ref<Text> _txtTimeToHideLabel;         // the countdown's caption
    Ref<TimeCounterColors> _colors;        // colours of the remaining time
    Ref<Text> _txtTimeLeft;                // remaining time
    Ref<Image> _imgTimeLeft;               // the remaining-time bar (filled); its parent is the bar's frame
    Ref<Text> _txtCoins;                   // the player's coins; its parent is the coin counter
    Ref<Joystick> joystick;                // read by the player's live state
    Ref<RectTransform> trRadarIcon;        // the seeker arrow, drawn pointing up

    void SetTimeToHideLabelText(const std::string& text);
    float TimeToHide() const { return _time; }
    // The countdown at `seconds`: its digits read ceil(seconds) and its caption shows while that
    // is 0 or more. A new reading pops the digits (scale 2 and back over 0.5 s); at 0 digits and
    // caption fade out over 1 s.
    void SetTimeToHide(float seconds);
    // Shows the time left of a timed part that began at `startTime` (game clock) and lasts
    // `duration` seconds ("0:07", "1:15") on the label and as the bar's fill, in the regular
    // colour and in the last ten seconds green (`isGreenTimeRemain`) or pink; hides both when
    // `duration` is 0 or less (a level that never times out). True when the time is up.
    bool SetTimeLeft(double startTime, float duration, bool isGreenTimeRemain);
    int Coins() const { return _coins; }
    // Shows `coins`; more than none pops the counter (scale 1.2 and back over 0.5 s).
    void SetCoins(int coins);
    // Ends every tween this display runs (the pops and the countdown's fade included).
    void StopTweens();

    // "0:07", "1:15": whole seconds rounded up.
    static std::string FormatTimeLeft(double seconds);

protected:
    std::string_view ScreenName() const override { return "alt_play"; }

private:
    int _roundedTime = 0;    // countdown reading last shown
    int _shownSeconds = -1;  // what the time label reads
    int _coins = 0;
    float _time = 0.0f;
};

}  // namespace hideout::alt
