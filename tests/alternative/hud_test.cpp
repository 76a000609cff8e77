// The alternative game's in-play display pieces that work on their own: where two lines cross,
// where the seeker arrow goes, and the caught-units holder's slots and markers.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/line_intersection.h"
#include "game/alternative/ui/radar_hud_mediator.h"
#include "game/alternative/ui/screens_builder.h"
#include "game/alternative/ui/units_holder_hud.h"
#include "game/alternative/ui/widgets.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

using namespace alt;

TEST(LineIntersectionTest, CrossingsOfLinesAndSegments) {
    struct Case {
        const char* what;
        vec2 a1, a2, b1, b2;
        bool inside;
        bool crosses;
        vec2 at;
    };
    const std::vector<Case> cases = {
        {"diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, {1, 1}},
        {"vertical with sloped", {1, -5}, {1, 5}, {0, 0}, {2, 2}, true, true, {1, 1}},
        {"sloped with vertical", {0, 0}, {2, 2}, {1, -5}, {1, 5}, true, true, {1, 1}},
        {"horizontal with vertical", {0, 3}, {10, 3}, {4, 0}, {4, 10}, true, true, {4, 3}},
        {"parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, false, {0, 0}},
        {"both vertical", {1, 0}, {1, 5}, {2, 0}, {2, 5}, false, false, {0, 0}},
        {"both horizontal", {0, 1}, {5, 1}, {0, 2}, {5, 2}, false, false, {0, 0}},
        {"lines meet past the segments", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false, true, {1.5f, 1.5f}},
        {"segments do not meet", {0, 0}, {1, 1}, {3, 0}, {2, 1}, true, false, {0, 0}},
        {"a segment's end, within the tolerance", {0, 0}, {2, 0.0f}, {2.005f, -1}, {2.005f, 1}, true, true, {2.005f, 0}},
    };
    for (const Case& c : cases) {
        vec2 at(7.0f);
        EXPECT_EQ(LineIntersection::FindIntersection(c.a1, c.a2, c.b1, c.b2, c.inside, at), c.crosses) << c.what;
        EXPECT_NEAR(at.x, c.at.x, 1e-4f) << c.what;
        EXPECT_NEAR(at.y, c.at.y, 1e-4f) << c.what;
    }
}

// A 540 x 960 screen with the arrow's centre kept 65 px inside its edges.
constexpr vec2 kScreen{540.0f, 960.0f};
constexpr vec2 kMin{65.0f, 65.0f};
constexpr vec2 kMax{475.0f, 895.0f};

TEST(SeekerArrowTest, SitsOnTheBorderTowardsTheSeekerAndPointsAtIt) {
    struct Case {
        const char* what;
        vec3 seeker;  // screen pixels, y up; z the distance in front of the camera
        bool shown;
        vec2 at;
        float angle;  // degrees counter-clockwise from up
    };
    const std::vector<Case> cases = {
        {"on screen", {270, 480, 5}, false, {0, 0}, 0},
        {"on screen at the margin", {475, 895, 5}, false, {0, 0}, 0},
        {"off to the right", {1000, 480, 5}, true, {475, 480}, -90},
        {"off the top", {270, 2000, 5}, true, {270, 895}, 0},
        {"off to the left", {-500, 480, 5}, true, {65, 480}, 90},
        {"between the margin and the border", {520, 480, 5}, true, {475, 480}, -90},
        // Behind the camera the projection is the seeker's mirror image through the centre.
        {"behind, mirrored on the left", {100, 480, -5}, true, {475, 480}, -90},
        {"behind, right in the middle", {270, 480, -5}, true, {270, 65}, -180},
    };
    for (const Case& c : cases) {
        vec2 at(0.0f);
        float angle = 0.0f;
        EXPECT_EQ(RadarHudMediator::PlaceArrow(c.seeker, kScreen, kMin, kMax, at, angle), c.shown) << c.what;
        if (!c.shown) continue;
        EXPECT_NEAR(at.x, c.at.x, 0.5f) << c.what;
        EXPECT_NEAR(at.y, c.at.y, 0.5f) << c.what;
        EXPECT_NEAR(std::remainder(angle - c.angle, 360.0f), 0.0f, 1.0f) << c.what << ": angle " << angle;
    }
}

TEST(SeekerArrowTest, EveryPlaceAroundTheScreenGivesAnArrowInsideTheMarginsWithADirection) {
    // Rings of points round the centre, in front and behind, and points on the margins
    // themselves: never a direction from a zero vector, never a place outside the margins.
    std::vector<vec3> points;
    for (int i = 0; i < 72; ++i) {
        const float a = glm::radians(5.0f * float(i));
        for (float r : {300.0f, 600.0f, 5000.0f})
            for (float z : {5.0f, -5.0f}) points.push_back({270 + r * std::cos(a), 480 + r * std::sin(a), z});
    }
    for (float x : {kMin.x - 0.5f, kMax.x + 0.5f}) points.push_back({x, 480, 5});
    points.push_back({kMax.x + 0.001f, kMax.y + 0.001f, 5});
    for (const vec3& p : points) {
        vec2 at(-1.0f);
        float angle = 1e9f;
        if (!RadarHudMediator::PlaceArrow(p, kScreen, kMin, kMax, at, angle)) continue;
        EXPECT_TRUE(std::isfinite(angle)) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_GE(at.x, kMin.x - 1e-3f);
        EXPECT_LE(at.x, kMax.x + 1e-3f);
        EXPECT_GE(at.y, kMin.y - 1e-3f);
        EXPECT_LE(at.y, kMax.y + 1e-3f);
    }
    vec2 at;
    float angle;
    EXPECT_FALSE(RadarHudMediator::PlaceArrow(vec3(NAN, 0, 1), kScreen, kMin, kMax, at, angle)) << "projects nowhere";
}

TEST(GameHudTest, TimeLeftReadsMinutesAndSeconds) {
    const std::vector<std::pair<double, const char*>> cases = {
        {0.0, "0:00"}, {0.2, "0:01"}, {7.0, "0:07"}, {59.5, "1:00"}, {75.0, "1:15"},
        {3600.0, "60:00"}, {-3.0, "0:00"}, {NAN, "0:00"}, {1e12, "16666:40"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GameHud::FormatTimeLeft(seconds), text) << seconds;
}

class HudScreensTest : public TestWorld {};

// The time left on the label and the bar, white and in its last ten seconds green in a hide play
// and pink in a seek play; a level that never times out shows neither.
TEST_F(HudScreensTest, TheTimeLeftShowsItsLastTenSecondsInTheModesColour) {
    GameHud* hud = BuildScreens(W(), "T").game;
    ASSERT_NE(hud, nullptr);
    hud->Show();
    const double now = Timer::GameTime();
    struct Case {
        double left;
        bool hide;
        Color colour;
    };
    const Color white(1.0f), green(0.45f, 1.0f, 0.4f, 1.0f), pink = widgets::kPink;
    for (const Case& c : {Case{25, true, white}, Case{10, true, green}, Case{3, false, pink}, Case{11, false, white}}) {
        EXPECT_FALSE(hud->SetTimeLeft(now - (40.0 - c.left), 40.0f, c.hide));
        EXPECT_EQ(hud->_txtTimeLeft->color, c.colour) << c.left << " s left";
        EXPECT_EQ(hud->_imgTimeLeft->color, c.colour) << c.left << " s left";
        EXPECT_NEAR(hud->_imgTimeLeft->fillAmount, c.left / 40.0, 1e-4);
    }
    EXPECT_TRUE(hud->SetTimeLeft(now - 41.0, 40.0f, true)) << "the time is up";
    EXPECT_EQ(hud->_txtTimeLeft->text, "0:00");
    EXPECT_FALSE(hud->SetTimeLeft(now, 0.0f, true));
    EXPECT_FALSE(hud->_txtTimeLeft->GetGameObject()->ActiveSelf()) << "a level that never times out";
    EXPECT_FALSE(hud->_imgTimeLeft->GetTransform().Parent()->GetGameObject()->ActiveSelf());
}

TEST_F(HudScreensTest, SlotsFollowTheModeAndOnlyOneLeftShowsInASeekPlay) {
    UnitsHolderHud* holder = BuildScreens(W(), "T").unitsHolder;
    ASSERT_NE(holder, nullptr);
    auto shown = [](const std::vector<Ref<GameObject>>& markers) {
        int n = 0;
        for (const auto& m : markers) n += m->ActiveSelf();
        return n;
    };
    auto oneLeft = [holder] { return holder->_txtOnlyOneLeft->GetGameObject()->ActiveSelf(); };

    holder->SwitchToMode(true, kUnitSlots);  // a seek play: six hiders to catch
    holder->SetCount(4);
    EXPECT_EQ(shown(holder->_greenHolders), 4);
    EXPECT_EQ(shown(holder->_yellowHolders), 0);
    EXPECT_FALSE(oneLeft());
    holder->SetCount(5);
    EXPECT_TRUE(oneLeft());
    holder->SetCount(6);
    EXPECT_FALSE(oneLeft()) << "none left";

    holder->SwitchToMode(false, 4);  // a hide play on a level of five units
    EXPECT_EQ(shown(holder->_greenHolders), 0) << "a new mode starts empty";
    holder->SetCount(3);
    EXPECT_EQ(shown(holder->_yellowHolders), 3);
    EXPECT_FALSE(oneLeft()) << "never in a hide play";
    for (int i = 0; i < kUnitSlots; ++i)
        EXPECT_EQ(holder->_greenHolders[size_t(i)]->GetTransform().Parent()->GetGameObject()->ActiveSelf(), i < 4)
            << "slot " << i;
}

}  // namespace
}  // namespace hideout::test
