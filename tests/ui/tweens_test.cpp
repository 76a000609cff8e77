/*
 * Starts five tweens on one panel, then steps time to check them part way, at their ends and after
 * the panel is destroyed with one still running.
 */
#include "ui_fixture.h"

#include "engine/core/tween_manager.h"
#include "engine/ui/ui_tweens.h"

namespace hideout::test {
namespace {

using UiTweens = UiTest;

TEST_F(UiTweens, ShorthandsAnimateTheirUiValuesAndDieWithTheirTarget) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", canvas, {0, 200}, {500, 500});
    CanvasGroup* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    Image* bar = panel->GetGameObject()->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.0f;

    bool faded = false;
    DOFade(group, 1.0f, 0.5f).OnComplete([&] { faded = true; });
    DOAnchorPos(panel, {0, 0}, 0.2f);
    DOFillAmount(bar, 0.5f, 1.0f);
    DOColor(bar, Color(1, 0, 0, 1), 0.5f);
    DOScale(panel, 1.5f, 0.5f);
    // At 0.25 s the 0.2 s move has ended, the fade, colour and scale are half way in time, and the
    // fill is a quarter through.
    StepSeconds(0.25);
    EXPECT_GT(group->alpha, 0.5f) << "out-quad by default: past half way at half time";
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_EQ(panel->anchoredPosition, vec2(0, 0));
    StepSeconds(0.3);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(bar->color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1.5f);

    TweenManager& tm = TweenManager::Of(W());
    // About 0.55 s have passed, so the 1 s fill is still live; without that, the check after
    // Destroy would prove nothing.
    EXPECT_TRUE(tm.IsTweening(bar));
    W().Destroy(panel->GetGameObject());
    StepSeconds(1.0);  // the fill tween's target is gone: it ends without touching it
    EXPECT_FALSE(tm.IsTweening(bar));
}

}  // namespace
}  // namespace hideout::test
