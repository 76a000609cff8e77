#include <string>
#include <vector>

#include "support/input_feed.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// What a component sees of the input in its Update, frame by frame.
struct Watcher : Component {
    std::vector<std::string> seen;
    void Update() override {
        const Input& in = GetWorld().input;
        std::string s;
        if (in.GetKeyDown(Key::Space)) s += "down ";
        if (in.GetKey(Key::Space)) s += "held ";
        if (in.GetKeyUp(Key::Space)) s += "up ";
        if (in.PointerDown()) s += "pdown ";
        if (in.PointerHeld()) s += "pheld ";
        if (in.PointerUp()) s += "pup ";
        for (const Touch& t : in.Touches()) s += "t" + std::to_string(t.id) + ":" + "BMSE"[int(t.phase)] + " ";
        seen.push_back(s);
    }
};

class InputTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        feed = &W().AddSystem<InputFeed>();
        watcher = Create("watcher")->AddComponent<Watcher>();
        StepFrames(1);
        watcher->seen.clear();
    }
    // Queues `f` for the next frame's input phase and runs that frame.
    template <class F>
    void Frame(F f) {
        feed->queued.push_back(f);
        StepFrames(1);
    }
    InputFeed* feed = nullptr;
    Watcher* watcher = nullptr;
};

TEST_F(InputTest, WentDownAndUpFlagsLastOneFrameWhileHeldStates) {
    Frame([](Input& in) { in.SetKey(Key::Space, true); });
    Frame([](Input&) {});
    Frame([](Input& in) { in.SetKey(Key::Space, true); });  // a repeat while held is no new press
    Frame([](Input& in) { in.SetKey(Key::Space, false); });
    Frame([](Input&) {});
    // A tap shorter than a frame still shows as pressed and released in that frame.
    Frame([](Input& in) {
        in.SetKey(Key::Space, true);
        in.SetKey(Key::Space, false);
    });
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"down held ", "held ", "held ", "up ", "", "down up "}));
}

TEST_F(InputTest, TouchesMoveThroughTheirPhasesAndTheFirstDrivesThePointer) {
    Frame([](Input& in) { in.SetTouch(0, vec2(10, 20), true); });
    Frame([](Input& in) { in.SetTouch(1, vec2(50, 50), true); });  // a second finger: not the pointer
    Frame([](Input& in) { in.SetTouch(0, vec2(12, 22), true); });
    Frame([](Input& in) {
        in.SetTouch(0, vec2(12, 22), false);
        in.SetTouch(1, vec2(50, 50), false);
    });
    Frame([](Input&) {});
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"pdown pheld t0:B ", "pheld t0:S t1:B ", "pheld t0:M t1:S ",
                                                       "pup t0:E t1:E ", ""}));
    EXPECT_EQ(W().input.PointerPosition(), vec2(12, 22));
}

}  // namespace
}  // namespace hideout::test
