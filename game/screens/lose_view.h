#pragma once
// LoseView: the screen after a lost level play: a panel per mode, replay, a skip for a rewarded
// advertisement (or a plain next button when the flow allows it), and one booster offer drawn at
// random that replays the level with that booster after a rewarded advertisement. Every decision
// goes to the callbacks the game flow sets.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/common/game_mode.h"

namespace hideout {
class GameObject;

class LoseView : public Component {
public:
    std::function<void()> OnReplay;
    std::function<void()> OnSkip;
    std::function<void()> OnNext;
    std::function<void()> OnSpeedUp;
    std::function<void()> OnIgnoreWall;
    std::function<void()> OnInvisible;
    Ref<GameObject> objectModeHide;
    Ref<GameObject> objectModeSeek;
    Ref<GameObject> skipButton;
    Ref<GameObject> nextButton;
    // Three offers; seek mode only draws from the first two.
    std::vector<Ref<GameObject>> boosterButtons;

    void SetMode(GameMode gameMode, bool canNext);
    void Open();
    void Close();
    void ReplayButtonClicked();
    void NextButtonClicked();
    void SkipButtonClicked();
    void SpeedUpButtonClicked();
    void IgnoreWallButtonClicked();
    void InvisibleButtonClicked();

private:
    void Rewarded(std::function<void()> LoseView::*callback, const std::string& position);
};

}  // namespace hideout
