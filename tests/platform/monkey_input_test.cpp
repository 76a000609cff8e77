#include "engine/platform/monkey_input.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class MonkeyTest : public TestWorld {};

// Runs a few seconds of monkey input over one full-screen button and returns the presses and
// the final screen size, which together fingerprint the input sent.
std::pair<int, int> RunMonkey(World& w, uint64_t seed) {
    Canvas* canvas = CreateCanvas(w, "Canvas", 0);
    RectTransform* rect = CreateUiObject(w, "Big", canvas);
    rect->StretchToParent();
    GameObject* go = rect->GetGameObject();
    go->AddComponent<Image>();
    int presses = 0;
    go->AddComponent<Button>()->onClick.Subscribe([&] { ++presses; });
    auto& monkey = w.AddSystem<MonkeyInput>(seed);
    for (int i = 0; i < 600; ++i) w.Step(1.0 / 60.0);
    EXPECT_GT(monkey.ActionCount(), 10u);
    return {presses, w.screen.width * 10000 + w.screen.height};
}

TEST_F(MonkeyTest, SameSeedSendsTheSameInputAndPressesButtons) {
    const auto first = RunMonkey(W(), 42);
    EXPECT_GT(first.first, 0);
    world_.reset();
    SetUp();
    EXPECT_EQ(RunMonkey(W(), 42), first);
}

}  // namespace
}  // namespace hideout::test
