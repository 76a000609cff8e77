#pragma once
// UiAdPresenter: draws local advertisements with the UI module: a full-screen panel on top of
// everything (title, network, countdown, the reward notice of a rewarded one, and the "AdClose"
// button once the countdown has ended) and a banner strip at the bottom of the screen. The panel
// catches every press, so the game underneath gets none while an advertisement shows.
#include <functional>

#include "engine/core/object.h"
#include "engine/services/ad_presenter.h"

namespace hideout {

class Button;
class GameObject;
class Image;
class Text;
class World;

class UiAdPresenter final : public AdPresenter {
public:
    static constexpr int kSortingOrder = 30000;     // above every game canvas
    static constexpr float kBannerHeight = 150.0f;  // [canvas units] of the bottom strip

    explicit UiAdPresenter(World& world) : world_(world) {}
    ~UiAdPresenter() override;

    void ShowFullScreen(const FullScreenAdView& view, std::function<void()> onClose) override;
    void UpdateFullScreen(double secondsLeft, bool rewardEarned, bool closeAvailable) override;
    void HideFullScreen() override;
    void SetBannerVisible(bool visible, Color background) override;
    bool ClosesByItself() const override { return false; }

private:
    World& world_;
    // A full-screen advertisement covers the game as a phone's advertisement screen covers the
    // app: the world gets the pause notification while it shows (the game stands still behind
    // it) and the resume when it closes, unless it was paused already.
    bool pausedGame_ = false;
    Ref<GameObject> fullScreen_;
    Ref<Text> countdown_;
    Ref<Text> rewardNotice_;
    Ref<GameObject> closeButton_;
    Ref<GameObject> banner_;
    Ref<Image> bannerImage_;
    bool rewarded_ = false;
    int shownSeconds_ = -1;  // the countdown text is rebuilt only when its number changes
    bool shownReward_ = false;
};

}  // namespace hideout
