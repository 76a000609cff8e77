// The interface's shape textures and the canvas fit for wide windows.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/ui/canvas_fit.h"
#include "engine/ui/ui_shapes.h"

namespace hideout::test {
namespace {

// Reads the single texel under a fractional position, without filtering. At 1.0 the product equals
// the width, one past the last texel, so it is held to the last: 199 for a width of 200.
float Alpha(const Texture& t, float u, float v) {
    return t.GetPixel(std::min(int(u * t.Width()), t.Width() - 1), std::min(int(v * t.Height()), t.Height() - 1)).a;
}

TEST(UiShapesTest, RoundedRectanglesAreCutAtTheCornersAndSharedPerSize) {
    const auto rounded = UiShapes::RoundedRect({400, 200}, 60);
    EXPECT_EQ(rounded->Width(), 200) << "half the canvas units";
    EXPECT_EQ(rounded->Height(), 100);
    EXPECT_EQ(Alpha(*rounded, 0.0f, 0.0f), 0.0f) << "a corner";
    EXPECT_EQ(Alpha(*rounded, 0.5f, 0.5f), 1.0f);
    EXPECT_EQ(Alpha(*rounded, 0.5f, 0.0f), 1.0f) << "an edge's middle";
    // Comparing the returned handles checks identity, not content: equal arguments must give the
    // same texture, and a different radius a different one.
    EXPECT_EQ(UiShapes::RoundedRect({400, 200}, 60), rounded);
    EXPECT_NE(UiShapes::RoundedRect({400, 200}, 20), rounded);
    const auto square = UiShapes::RoundedRect({40, 40}, 0);
    EXPECT_EQ(Alpha(*square, 0.0f, 0.0f), 1.0f) << "no radius, no cut";
}

TEST(UiShapesTest, PolygonsCoverTheirInsideAndArrowsPointAlongX) {
    const auto triangle = UiShapes::Polygon(32, {{0, 0}, {1, 0}, {0, 1}});
    // The slanted edge is where u + v = 1: the first sample sums to 0.2 and is inside, the second
    // to 1.8 and is outside.
    EXPECT_EQ(Alpha(*triangle, 0.1f, 0.1f), 1.0f);
    EXPECT_EQ(Alpha(*triangle, 0.9f, 0.9f), 0.0f);
    const auto none = UiShapes::Polygon(8, {{0, 0}, {1, 1}});
    EXPECT_EQ(Alpha(*none, 0.5f, 0.5f), 0.0f) << "two points enclose nothing";
    const auto arrow = UiShapes::Arrow();
    EXPECT_GT(Alpha(*arrow, 0.9f, 0.5f), 0.5f) << "its head, on the right";
    // At the same distance along x but near the upper edge the texture is empty, because the head
    // has narrowed towards its tip.
    EXPECT_EQ(Alpha(*arrow, 0.9f, 0.1f), 0.0f);
    EXPECT_GT(Alpha(*UiShapes::Star(), 0.5f, 0.5f), 0.5f);
}

TEST(CanvasFitTest, PortraitBlendsEvenlyAndWideWindowsKeepTheLayoutsHeight) {
    EXPECT_FLOAT_EQ(CanvasFit::MatchFor(540, 960, 1080, 1920, 1920), 0.5f);
    // Landscape: the canvas is at least 1920 units tall, so the blend leans towards the height.
    const float match = CanvasFit::MatchFor(960, 540, 1080, 1920, 1920);
    EXPECT_GT(match, 0.5f);
    // Rebuilds the canvas scale as a blend of logarithms. The height ratio alone, 540 / 1920 =
    // 0.28125, already gives 1920 units, so the match must come out at about 1.
    const float scale = std::exp2((1 - match) * std::log2(960.0f / 1080) + match * std::log2(540.0f / 1920));
    EXPECT_NEAR(540.0f / scale, 1920.0f, 1.0f);
    // A width of zero has no finite logarithm, so the even blend is expected instead.
    EXPECT_FLOAT_EQ(CanvasFit::MatchFor(0, 540, 1080, 1920, 1920), 0.5f) << "no window yet";
}

}  // namespace
}  // namespace hideout::test
