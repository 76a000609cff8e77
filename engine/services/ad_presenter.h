#pragma once
// AdPresenter: how a local advertisement is put on screen. The network runs the timings on the
// world's clock and tells the presenter what to draw; the presenter reports the user's tap on the
// close button. HeadlessAdPresenter draws nothing and closes each advertisement at its end.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace hideout {

struct FullScreenAdView {
    std::string title;  // e.g. "Advertisement"
    std::string networkName;
    bool rewarded = false;
    double lengthSeconds = 0.0;
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // A full-screen advertisement starts; `onClose` is to be called when the user taps "AdClose".
    virtual void ShowFullScreen(const FullScreenAdView& view, std::function<void()> onClose) = 0;
    // Every frame while it shows: seconds left of the countdown, whether the reward was earned,
    // and whether the close button may be shown.
    virtual void UpdateFullScreen(double secondsLeft, bool rewardEarned, bool closeAvailable) = 0;
    virtual void HideFullScreen() = 0;
    virtual void SetBannerVisible(bool visible, Color background) = 0;
    // True: the network closes an advertisement by itself when its countdown ends.
    virtual bool ClosesByItself() const = 0;
};

class HeadlessAdPresenter final : public AdPresenter {
public:
    void ShowFullScreen(const FullScreenAdView&, std::function<void()>) override { showing = true; }
    void UpdateFullScreen(double secondsLeft, bool rewardEarned, bool closeAvailable) override {
        this->secondsLeft = secondsLeft;
        this->rewardEarned = rewardEarned;
        this->closeAvailable = closeAvailable;
    }
    void HideFullScreen() override { showing = false; }
    void SetBannerVisible(bool visible, Color) override { bannerVisible = visible; }
    bool ClosesByItself() const override { return true; }

    bool showing = false;
    bool bannerVisible = false;
    bool rewardEarned = false;
    bool closeAvailable = false;
    double secondsLeft = 0.0;
};

}  // namespace hideout
