// Painting in a real level play on the software GL driver: the shipped terrace has a chalk
// square, and a finger on it in play paints the square instead of starting a run.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/joystick.h"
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
    GameSceneRefs refs_;
};

TEST_F(PaintInPlay, AFingerOnTheTerracesChalkSquarePaintsItAndDoesNotSteer) {
    GameFlow& flow = *refs_.flow;
    ASSERT_TRUE(StepUntil([&] { return bool(flow.levelInstance); }, 20.0)) << "no first level";
    UserData::current->level = 6;
    flow.ClearLevel();
    flow.LoadLevel();
    world_->Step(1.0 / 30.0);
    LevelController* level = flow.levelInstance.Get();
    ASSERT_NE(level, nullptr);
    Painter* painter = level->GetGameObject()->GetComponentInChildren<Painter>();
    ASSERT_NE(painter, nullptr) << "level 6 paints";
    flow.OnPlayModeHide();
    ASSERT_TRUE(StepUntil([&] { return flow.Play().IsClockRunning(); }, 10.0));

    PaintedSubject* square = painter->subjects.at(0).Get();
    ASSERT_NE(square, nullptr);
    Camera* main = Camera::Main();
    ASSERT_NE(main, nullptr);
    // The play camera looks down at the player by the start: aim at the part of the square it shows.
    const float width = level->asset->data->paintables.at(0).size.x;
    float u = -1.0f;
    vec3 at(0.0f);
    for (float k = 0.05f; k < 1.0f && u < 0.0f; k += 0.05f) {
        const vec3 p = square->GetTransform().TransformPoint(vec3((k - 0.5f) * width, 0.0f, 0.0f));
        at = main->WorldToScreenPoint(p);
        if (at.z > 0.0f && at.x > 12.0f && at.x < Width() - 12.0f && at.y > 12.0f && at.y < Height() - 12.0f &&
            painter->IsOverSubject(vec2(at)))
            u = k;
    }
    ASSERT_GE(u, 0.0f) << "some of the square is in view";
    Joystick* stick = world_->FindObjectOfType<Joystick>();
    ASSERT_NE(stick, nullptr);

    world_->input.SetPointer(vec2(at), true);
    world_->Step(1.0 / 30.0);
    EXPECT_FALSE(stick->IsDraggedByPointer()) << "the press went to the brush";
    world_->input.SetPointer(vec2(at) + vec2(6.0f, 0.0f), true);
    world_->Step(1.0 / 30.0);
    world_->input.SetPointer(vec2(at) + vec2(6.0f, 0.0f), false);
    const Texture frame = Frame();

    // Yellow chalk on the slate square.
    const Color painted = Texel(*square->mainTexture, u, 0.5f);
    EXPECT_GT(painted.r, 0.8f) << "the square took the brush under the finger (u " << u << ")";
    EXPECT_LT(painted.b, 0.5f);
    const Color corner = Texel(*square->mainTexture, u < 0.5f ? 0.95f : 0.05f, 0.1f);
    EXPECT_LT(corner.r, 0.4f) << "the rest keeps the square's own colour";
    const Color seen = frame.GetPixel(int(at.x), int(at.y));
    EXPECT_GT(seen.r, seen.b + 0.2f) << "and the screen shows the paint where the finger was";
}

}  // namespace
}  // namespace hideout
