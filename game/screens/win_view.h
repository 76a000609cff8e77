#pragma once
// WinView: the screen after a won level play: the reward (per rescued or found hider, coins
// picked up, total) and a spin: a needle sweeps a dial of multipliers 2 to 5, and watching a
// rewarded advertisement multiplies the total by the one under the needle. Replay or next go on.
#include <functional>
#include <memory>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace hideout {
class GameObject;
class RectTransform;
class StartView;
class Text;

class WinView : public Component {
public:
    std::function<void()> OnReplay;
    std::function<void()> OnNext;
    Ref<Text> textTotalReward;
    Ref<Text> textRescue;
    Ref<Text> textRescueReward;
    Ref<Text> textCollectedReward;
    Ref<Text> textMultiply;
    Ref<RectTransform> needleRect;
    // Needle angle over one 4 s cycle as a fraction of 90 degrees: the default swings from the
    // "x3" rest to "x2", back across "x3", "x4" and deep into "x5", and home again.
    AnimationCurve animCurveNeedle = DefaultNeedleCurve();
    Ref<GameObject> spinObject;
    Ref<StartView> startView;
    Ref<GameObject> coinEffect;
    Tween tweenNeedleRotate;
    int spinMultiply = 3;
    int prevSpinMultiply = 0;
    int totalReward = 0;

    static constexpr float kSweepSeconds = 4.0f;
    static constexpr float kSweepDegrees = 90.0f;

    static AnimationCurve DefaultNeedleCurve();
    // Multiplier for a needle angle as the engine reports it (0..360 or any turn).
    static int MultiplierAt(float degrees);

    void SetRewardHideMode(int rescueCount, int rewardPerRescue, int collected, int total);
    void SetRewardSeekMode(int catchCount, int rewardPerCatch, int collected, int total);
    void Open();
    void Close();
    void ReplayButtonClicked();
    void NextButtonClicked();
    void OnSpinClicked();

    void Update() override;

private:
    void SetReward(const char* label, int count, int perHider, int collected, int total);
};

}  // namespace hideout
