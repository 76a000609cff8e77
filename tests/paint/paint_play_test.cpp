// Painting in a real level play on the software GL driver: the shipped terrace has a chalk
// square, and a finger on it in play paints the square instead of starting a run.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/input_script.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/joystick.h"
#include "game/bot/game_hooks.h"
#include "game/flow/game_flow.h"
#include "game/flow/level_asset.h"
#include "game/flow/level_controller.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/paint/painted_subject.h"
#include "game/paint/painter.h"
#include "game/profile/user_data.h"
#include "support/gl_test_world.h"

namespace hideout {
namespace {

class PaintInPlay : public test::GlTestWorld {
protected:
    PaintInPlay() : GlTestWorld(270, 480) {}
    void SetUp() override {
        GlTestWorld::SetUp();
        if (IsSkipped()) return;
        UserData::Unload();
        AdManager::ResetStatics();
        RemoteConfigControl::ResetStatics();
        refs_ = BuildGameScene(*world_);
        ASSERT_NE(refs_.flow, nullptr);
    }
    void TearDown() override {
        GlTestWorld::TearDown();
        UserData::Unload();
    }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += 1.0 / 30.0) {
            if (done()) return true;
            world_->Step(1.0 / 30.0);
        }
        return done();
    }
    // Loads the terrace, starts a hide play and finds a screen pixel on the chalk square the play
    // camera shows: at_, at u_ across the square's width.
    void PlayOnTheTerrace() {
        GameFlow& flow = *refs_.flow;
        ASSERT_TRUE(StepUntil([&] { return bool(flow.levelInstance); }, 20.0)) << "no first level";
        UserData::current->level = 6;
        flow.ClearLevel();
        flow.LoadLevel();
        world_->Step(1.0 / 30.0);
        LevelController* level = flow.levelInstance.Get();
        ASSERT_NE(level, nullptr);
        painter_ = level->GetGameObject()->GetComponentInChildren<Painter>();
        ASSERT_NE(painter_, nullptr) << "level 6 paints";
        flow.OnPlayModeHide();
        ASSERT_TRUE(StepUntil([&] { return flow.Play().IsClockRunning(); }, 10.0));

        square_ = painter_->subjects.at(0).Get();
        ASSERT_NE(square_, nullptr);
        Camera* main = Camera::Main();
        ASSERT_NE(main, nullptr);
        // The play camera looks down at the player by the start: aim at the part of the square it shows.
        const float width = level->asset->data->paintables.at(0).size.x;
        u_ = -1.0f;
        vec3 at(0.0f);
        for (float k = 0.05f; k < 1.0f && u_ < 0.0f; k += 0.05f) {
            const vec3 p = square_->GetTransform().TransformPoint(vec3((k - 0.5f) * width, 0.0f, 0.0f));
            at = main->WorldToScreenPoint(p);
            if (at.z > 0.0f && at.x > 12.0f && at.x < Width() - 12.0f && at.y > 12.0f && at.y < Height() - 12.0f &&
                painter_->IsOverSubject(vec2(at)))
                u_ = k;
        }
        ASSERT_GE(u_, 0.0f) << "some of the square is in view";
        at_ = vec2(at);
    }
    // Yellow chalk on the slate square under the finger, the rest of it untouched, and the screen
    // showing the paint there.
    void ExpectPaintedUnderTheFinger(const Texture& frame) {
        const Color painted = Texel(*square_->mainTexture, u_, 0.5f);
        EXPECT_GT(painted.r, 0.8f) << "the square took the brush under the finger (u " << u_ << ")";
        EXPECT_LT(painted.b, 0.5f);
        const Color corner = Texel(*square_->mainTexture, u_ < 0.5f ? 0.95f : 0.05f, 0.1f);
        EXPECT_LT(corner.r, 0.4f) << "the rest keeps the square's own colour";
        const Color seen = frame.GetPixel(int(at_.x), int(at_.y));
        EXPECT_GT(seen.r, seen.b + 0.2f) << "and the screen shows the paint where the finger was";
    }

    GameSceneRefs refs_;
    Painter* painter_ = nullptr;
    PaintedSubject* square_ = nullptr;
    float u_ = -1.0f;
    vec2 at_{0.0f};
};

TEST_F(PaintInPlay, AFingerOnTheTerracesChalkSquarePaintsItAndDoesNotSteer) {
    PlayOnTheTerrace();
    if (HasFatalFailure()) return;
    Joystick* stick = world_->FindObjectOfType<Joystick>();
    ASSERT_NE(stick, nullptr);

    world_->input.SetPointer(at_, true);
    world_->Step(1.0 / 30.0);
    EXPECT_FALSE(stick->IsDraggedByPointer()) << "the press went to the brush";
    world_->input.SetPointer(at_ + vec2(6.0f, 0.0f), true);
    world_->Step(1.0 / 30.0);
    world_->input.SetPointer(at_ + vec2(6.0f, 0.0f), false);
    ExpectPaintedUnderTheFinger(Frame());
}

// The same stroke from an input script's finger commands, in window pixels.
TEST_F(PaintInPlay, AScriptedFingerPaintsTheChalkSquare) {
    PlayOnTheTerrace();
    if (HasFatalFailure()) return;
    Joystick* stick = world_->FindObjectOfType<Joystick>();
    ASSERT_NE(stick, nullptr);
    const double t = world_->time.RealtimeSinceStartup();
    InputScript script = ParseInputScript(Str("at ", t + 0.05, " press ", at_.x, " ", at_.y, "\n",  //
                                              "at ", t + 0.1, " move ", at_.x + 6, " ", at_.y, "\n",  //
                                              "at ", t + 0.2, " release ", at_.x + 6, " ", at_.y, "\n"),
                                          "paint.txt");
    ASSERT_TRUE(script.errors.empty());
    world_->AddSystem<InputScriptPlayer>(std::move(script), MakeGameInputHooks(*world_));
    ASSERT_TRUE(StepUntil([&] { return world_->input.PointerHeld(); }, 1.0)) << "the finger never went down";
    world_->Step(1.0 / 30.0);
    EXPECT_FALSE(stick->IsDraggedByPointer()) << "the press went to the brush";
    ASSERT_TRUE(StepUntil([&] { return !world_->input.PointerHeld(); }, 1.0)) << "the finger never came up";
    ExpectPaintedUnderTheFinger(Frame());
}

}  // namespace
}  // namespace hideout
