/*
 * Drives the labels and the visibility of the start screen. The coin label has two writers:
 * SetCoin sets it at once, also whenever the shop reports a new balance, and SetCoinAnimated
 * tweens it, taking the number already on screen as its starting point. Open and Close switch the
 * same group of controls, and Open also picks the booster to offer.
 */
#include "game/screens/start_view.h"

#include <charconv>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"
#include "game/screens/shop_view.h"

namespace hideout {

void StartView::Awake() {
    if (shopView) shopView->OnCashUpdated = [this](int coin) { SetCoin(coin); };
}

void StartView::SetLevel(int level) {
    if (textLevel) textLevel->text = "LEVEL " + std::to_string(level);
}

void StartView::SetCoin(int coin) {
    if (textCoin) textCoin->text = std::to_string(coin);
}

void StartView::SetCoinAnimated(GameObject* coinEffect) {
    if (!textCoin) return;
    int from = 0;
    const std::string& shown = textCoin->text;
    auto [ptr, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), from);
    // The whole text has to parse: "12a" yields 12 but stops before the "a", so it counts from 0
    // too.
    if (ec != std::errc() || ptr != shown.data() + shown.size()) {
        Log::Warning("StartView: coin text '" + shown + "' is not a number; counting from 0");
        from = 0;
    }
    // Without a profile the target equals the start, so the number stays put.
    const int to = UserData::current ? UserData::current->coin : from;
    Text* label = textCoin.Get();
    // The getter and the setter are separate closures that outlive this call, so they share the
    // running value through the heap.
    auto shared = std::make_shared<int>(from);
    TweenManager::Of(GetWorld())
        .To<int>([shared] { return *shared; },
                 [shared, label](const int& v) {
                     *shared = v;
                     label->text = std::to_string(v);
                 },
                 to, kCoinCountSeconds)
        .SetTarget(label)
        .OnComplete([coinEffect] { screens::SetShown(coinEffect, false); });
}

void StartView::Open() {
    screens::SetShown(inactiveOnPlayGame, true);
    const int a = GetWorld().random.Range(0, 3);
    for (size_t i = 0; i < boosterButtons.size(); ++i) screens::SetShown(boosterButtons[i], int(i) == a);
    screens::TraceScreen("start", true);
}

void StartView::Close() {
    screens::SetShown(inactiveOnPlayGame, false);
    screens::TraceScreen("start", false);
}

}  // namespace hideout
