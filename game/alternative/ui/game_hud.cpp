#include "game/alternative/ui/game_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/alternative/core/timer.h"

namespace hideout::alt {

// The screen is its own object under the canvas: showing it activates that object.
void GameHud::Show() { GetGameObject()->SetActive(true); }

void GameHud::Hide() { GetGameObject()->SetActive(false); }

bool GameHud::IsShown() const { return GetGameObject()->ActiveSelf(); }

void GameHud::SetTimeToHideLabelText(const std::string& text) {
    if (Text* label = _txtTimeToHideLabel.Get()) label->text = text;
}

void GameHud::SetTimeToHide(float seconds) {
    _time = seconds;
    const int rounded = int(std::ceil(seconds));
    const bool shown = rounded > 0;
    for (const Ref<Text>& t : {_txtTimeToHide, _txtTimeToHideLabel})
        if (Text* text = t.Get()) text->GetGameObject()->SetActive(shown);
    if (rounded == _roundedTime) return;
    _roundedTime = rounded;
    if (Text* digits = _txtTimeToHide.Get()) digits->text = std::to_string(std::max(rounded, 0));
}

std::string GameHud::FormatTimeLeft(double seconds) {
    const int whole = int(std::ceil(std::min(std::max(seconds, 0.0), 1e6)));
    // Short enough for the string's own buffer: a new reading costs no allocation.
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

bool GameHud::SetTimeLeft(double startTime, float duration, bool isGreenTimeRemain) {
    Text* label = _txtTimeLeft.Get();
    if (label) label->GetGameObject()->SetActive(duration > 0.0f);
    if (duration <= 0.0f) return false;
    const double remaining = std::max(startTime + double(duration) - Timer::GameTime(), 0.0);
    if (label) {
        // Rewritten only when it reads differently: a frame of play makes no new text.
        const int seconds = int(std::ceil(remaining));
        if (seconds != _shownSeconds || label->text.empty()) label->text = FormatTimeLeft(remaining);
        _shownSeconds = seconds;
        const bool lastSeconds = std::ceil(remaining) <= 10.0;
        const Color green(0.45f, 1.0f, 0.45f, 1.0f), pink(1.0f, 0.45f, 0.7f, 1.0f);
        label->color = !lastSeconds ? Color(1.0f) : isGreenTimeRemain ? green : pink;
    }
    return remaining <= 0.0;
}

void GameHud::SetCoins(int coins) {
    _coins = coins;
    if (Text* t = _txtCoins.Get()) t->text = std::to_string(coins);
}

}  // namespace hideout::alt
