/*
 * Checks curve evaluation, wrapping and loading against fixed expected values. One test evaluates
 * a table of separate curves, the next changes the wrap modes of a single curve between
 * evaluations, and the last builds curves through AddKey and from JSON. The order of steps matters
 * in the last two, since each expectation rests on the state left by the calls before it.
 */
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/log.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

TEST(AnimationCurveTest, FactoriesAndHermiteSegments) {
    struct Case {
        const char* what;
        AnimationCurve curve;
        float time, expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Keys read {time, value, in tangent, out tangent}. Halfway through a span of 1, the Hermite
    // weight of an out tangent is 0.125, so 4 lifts the curve by 0.5.
    const Case cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 4), 1.0f, 2.0f},
        {"linear clamps after", AnimationCurve::Linear(0, 0, 2, 4), 5.0f, 4.0f},
        {"linear clamps before", AnimationCurve::Linear(0, 0, 2, 4), -1.0f, 0.0f},
        {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out starts flat", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.7f, 3.0f},
        {"tangents shape it", AnimationCurve{{0, 0, 0, 2}, {1, 0, 2, 0}}, 0.5f, 0.0f},
        {"out tangent lifts", AnimationCurve{{0, 0, 0, 4}, {1, 0, 0, 0}}, 0.5f, 0.5f},
        {"infinite tangent steps", AnimationCurve{{0, 1, 0, inf}, {1, 5, 0, 0}}, 0.99f, 1.0f},
        {"at a key", AnimationCurve{{0, 1}, {1, 5}, {2, -1}}, 1.0f, 5.0f},
        {"one key", AnimationCurve{{3, 7}}, -10.0f, 7.0f},
        {"no keys", AnimationCurve{}, 1.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurveTest, WrapModes) {
    AnimationCurve c = AnimationCurve::Linear(1, 0, 3, 1);  // keys span [1, 3]
    c.postWrapMode = CurveWrapMode::Loop;
    EXPECT_NEAR(c.Evaluate(4.0f), 0.5f, 1e-5f);
    c.postWrapMode = CurveWrapMode::PingPong;
    EXPECT_NEAR(c.Evaluate(4.0f), 0.5f, 1e-5f);  // coming back down
    // 4.5 is 1.5 past the end, so the time reflects to 3 - 1.5 = 1.5, a quarter of the span.
    EXPECT_NEAR(c.Evaluate(4.5f), 0.25f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(5.5f), 0.25f, 1e-5f);  // going up again
    c.preWrapMode = CurveWrapMode::Loop;
    // Half a unit before the start wraps to 2.5.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.75f, 1e-5f);
    c.preWrapMode = CurveWrapMode::Clamp;
    EXPECT_NEAR(c.Evaluate(0.5f), 0.0f, 1e-5f);
}

TEST(AnimationCurveTest, KeysStayOrderedAndDataIsChecked) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(1, 10), 0);
    EXPECT_EQ(c.AddKey(1, 99), -1);  // same time
    EXPECT_EQ(c.Length(), 2);
    EXPECT_EQ(c.Keys().front().value, 10.0f);
    c.AddKey(3, 40);
    c.SmoothTangents(1);
    // The slopes on either side are 10 and 20, and their mean is 15.
    EXPECT_FLOAT_EQ(c.Keys()[1].outTangent, 15.0f);

    // The count is cumulative, so only its growth is compared.
    const int problems = Log::ProblemCount();
    const auto j =
        nlohmann::json::parse(R"({"keys": [[0, 0], [1, 2, 0, 0], ["x", 1], [0.5, 1, 3, 3]], "postWrap": "Sideways"})");
    AnimationCurve loaded = AnimationCurve::FromJson(j, "curves.json: walk");
    EXPECT_EQ(loaded.Length(), 3);
    EXPECT_EQ(loaded.Keys()[1].time, 0.5f);
    EXPECT_EQ(loaded.postWrapMode, CurveWrapMode::Clamp);
    EXPECT_EQ(Log::ProblemCount(), problems + 2);  // the malformed key and the wrap mode
}

}  // namespace
}  // namespace hideout::test
