/*
 * Turns clock values and coin counts into the display's texts, bar, colours and tweens.
 * SetTimeToHide is handed the seconds left, while SetTimeLeft works them out from a start, a
 * length and the game clock; both round up to whole seconds and change their text only for a new
 * reading. Pops and fades are tweens tied to the object they change, so a new one first ends the
 * old one there, and StopTweens goes through the same objects.
 */
#include "game/alternative/ui/game_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/ui/time_counter_colors.h"

namespace hideout::alt {
namespace {

constexpr float kPopSeconds = 0.25f;   // [s] each way
constexpr float kFadeSeconds = 1.0f;   // [s] the countdown's fade at 0
constexpr float kDigitsPop = 2.0f;     // scale at the top of a countdown pop
constexpr float kCounterPop = 1.2f;    // scale at the top of a coin pop

// The bar's frame and the coin counter have no reference of their own and are reached as the
// parent of the bar or the text. The result may be null, so callers check it.
RectTransform* ParentRect(const Graphic* g) {
    if (!g) return nullptr;
    Transform* parent = g->GetTransform().Parent();
    return parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void GameHud::SetTimeToHideLabelText(const std::string& text) {
    if (Text* label = _txtTimeToHideLabel.Get()) label->text = text;
}

void GameHud::SetTimeToHide(float seconds) {
    _time = seconds;
    const int rounded = int(std::ceil(seconds));
    Text* digits = _txtTimeToHide.Get();
    Text* caption = _txtTimeToHideLabel.Get();
    for (Text* t : {digits, caption})
        if (t) t->GetGameObject()->SetActive(rounded >= 0);
    // The value falls a little at a time, but a pop belongs to a new whole number: 2.9 and 2.1
    // both read 3, so the second call stops here.
    if (rounded == _roundedTime) return;
    _roundedTime = rounded;
    if (!digits || !digits->GetGameObject()->ActiveInHierarchy()) return;
    TweenManager& tweens = TweenManager::Of(GetWorld());
    if (RectTransform* rect = digits->GetRectTransform()) {
        tweens.Kill(rect);
        rect->GetTransform().SetLocalScale(vec3(1.0f));
        DOScale(rect, kDigitsPop, kPopSeconds).SetLoops(2, LoopType::Yoyo);
    }
    digits->text = std::to_string(_roundedTime);
    for (Text* t : {digits, caption}) {
        if (!t) continue;
        tweens.Kill(t);
        if (_roundedTime != 0)
            t->color.a = 1.0f;
        else
            DOFade(t, 0.0f, kFadeSeconds);
    }
}

std::string GameHud::FormatTimeLeft(double seconds) {
    if (!(seconds > 0.0)) seconds = 0.0;  // no number reads as none left
    // The cap keeps the conversion to int in range and the text inside the buffer: 1,000,000 s
    // reads "16666:40".
    const int whole = int(std::ceil(std::min(seconds, 1e6)));
    // Short enough for the string's own buffer: a new reading costs no allocation.
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

bool GameHud::SetTimeLeft(double startTime, float duration, bool isGreenTimeRemain) {
    Text* label = _txtTimeLeft.Get();
    Image* bar = _imgTimeLeft.Get();
    RectTransform* frame = ParentRect(bar);
    const bool timed = duration > 0.0f;
    if (label) label->GetGameObject()->SetActive(timed);
    if (frame) frame->GetGameObject()->SetActive(timed);
    if (!timed) return false;
    // With a start of 100, a duration of 75 and the clock at 130.5, 44.5 s remain: the label reads
    // "0:45" and the bar is about 0.59 full.
    const double remaining = std::max(startTime + double(duration) - Timer::GameTime(), 0.0);
    const int seconds = int(std::ceil(std::min(remaining, 1e6)));
    Color colour(1.0f);
    // Judged on the rounded seconds, so the colour changes together with the label: 10.2 s reads
    // 11 and is still regular, 10.0 s is not.
    if (const TimeCounterColors* colours = _colors.Get())
        colour = seconds > 10 ? colours->regular : isGreenTimeRemain ? colours->green : colours->pink;
    if (label) {
        // Rewritten only when it reads differently: a frame of play makes no new text.
        if (seconds != _shownSeconds || label->text.empty()) label->text = FormatTimeLeft(remaining);
        _shownSeconds = seconds;
        label->color = colour;
    }
    if (bar) {
        bar->fillAmount = float(std::clamp(remaining / double(duration), 0.0, 1.0));
        bar->color = colour;
    }
    return remaining <= 0.0;
}

void GameHud::SetCoins(int coins) {
    Text* label = _txtCoins.Get();
    RectTransform* counter = ParentRect(label);
    TweenManager& tweens = TweenManager::Of(GetWorld());
    if (counter) {
        tweens.Kill(counter);
        // The counter itself back to size too: a pop cut short would otherwise leave it grown, and
        // the next pop would swing round that size.
        counter->GetTransform().SetLocalScale(vec3(1.0f));
    }
    if (label) label->GetTransform().SetLocalScale(vec3(1.0f));
    _coins = coins;
    if (label) label->text = std::to_string(coins);
    if (counter && coins > 0 && counter->GetGameObject()->ActiveInHierarchy())
        DOScale(counter, kCounterPop, kPopSeconds).SetLoops(2, LoopType::Yoyo);
}

void GameHud::StopTweens() {
    TweenManager& tweens = TweenManager::Of(GetWorld());
    tweens.Kill(this);
    // The fade is tied to the texts and the pops to their rectangles or the counter, so each must
    // be ended separately.
    for (const Ref<Text>& t : {_txtTimeToHide, _txtTimeToHideLabel, _txtCoins})
        if (Text* text = t.Get()) {
            tweens.Kill(text);
            tweens.Kill(text->GetRectTransform());
        }
    if (RectTransform* counter = ParentRect(_txtCoins.Get())) tweens.Kill(counter);
}

}  // namespace hideout::alt
