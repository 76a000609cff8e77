// The screens drawn on the software GL driver: what a player has to read over the level.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/monetization/ad_manager.h"
#include "game/profile/user_data.h"
#include "game/screens/screens_layout.h"
#include "game/screens/start_view.h"
#include "support/gl_test_world.h"

namespace hideout {
namespace {

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class ScreensGl : public test::GlTestWorld {
protected:
    ScreensGl() : GlTestWorld(270, 480) {}
    void SetUp() override {
        GlTestWorld::SetUp();
        if (IsSkipped()) return;
        UserData::Unload();
        UserData::Load();
    }
    void TearDown() override {
        GlTestWorld::TearDown();
        AdManager::ResetStatics();
        UserData::Unload();
    }
};

// The white level title over the lightest floors (cream, mint): its letters must have a dark
// edge, or they melt into the floor.
TEST_F(ScreensGl, TheLevelTitleReadsOnTheLightFloors) {
    Camera* camera = AddCamera("Main Camera", vec3(0, 10, 0), Color(1.0f));
    ScreensOptions o;
    o.buildPreviewModels = false;
    ScreenSet s = BuildScreens(*world_, o);
    world_->Step(1.0 / 60.0);
    s.start->Open();
    s.start->SetLevel(12);
    struct Floor {
        const char* name;
        Color colour;
    };
    for (Floor floor : {Floor{"cream", Color(0.941f, 0.902f, 0.784f, 1)}, Floor{"mint", Color(0.914f, 0.949f, 0.816f, 1)}}) {
        camera->backgroundColor = floor.colour;
        const Texture frame = Frame();
        ASSERT_GT(frame.Width(), 0);
        const ScreenRect r = s.start->textLevel->GetRectTransform()->GetScreenRect();
        int white = 0, dark = 0;
        for (int y = std::max(0, int(r.min.y)); y < std::min(Height(), int(r.max.y)); ++y)
            for (int x = std::max(0, int(r.min.x)); x < std::min(Width(), int(r.max.x)); ++x) {
                const float l = Luminance(frame.GetPixel(x, y));
                white += l > 0.97f;
                dark += l < 0.35f;
            }
        EXPECT_GT(white, 100) << floor.name << ": the letters themselves";
        EXPECT_GT(dark, white / 2) << floor.name << ": a dark edge round the white letters";
    }
}

}  // namespace
}  // namespace hideout
