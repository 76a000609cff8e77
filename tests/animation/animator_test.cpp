/*
 * Drives animators through small state graphs and checks the states, fades and callbacks that
 * result. The fixture builds two stock controllers whose states carry a recording behaviour, and
 * those behaviours write into one log owned by the fixture, so the order of entries and exits
 * across states can be compared as a list. Tests advance time either by calling Update on one
 * animator with an exact step, or by stepping the whole world frame by frame. Play and CrossFade
 * requests only take effect in the next update, so many tests follow them with a zero-length
 * update, which applies the request without moving any clock.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// Records every callback as "Enter:name@layer" etc., and can act like a behaviour node that
// pauses the graph on entry.
struct Recorder : StateMachineBehaviour {
    // Borrowed, not owned: it points at the fixture's log, which the recorders of one test share.
    std::vector<std::string>* log;
    std::string state;
    bool pauseOnEnter = false;
    // The counters live in the instance, while the log is shared, so they can tell two animators'
    // copies of the same state apart.
    int enters = 0;
    int updates = 0;
    Recorder(std::vector<std::string>* l, std::string s, bool pause = false)
        : log(l), state(std::move(s)), pauseOnEnter(pause) {}
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int layer) override {
        ++enters;
        EXPECT_TRUE(info.IsName(state)) << "stateInfo handed to " << state << "'s behaviour is another state's";
        log->push_back("Enter:" + state + "@" + std::to_string(layer));
        // Written from inside the update that enters the state. It overrides a speed the test set
        // just before, which is how one burst of speed ends after a single state.
        if (pauseOnEnter) a.speed = 0;
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    // Exit entries carry no layer suffix, unlike enter entries, so expected lists contain
    // "Exit:idle" but "Enter:idle@0".
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { log->push_back("Exit:" + state); }
};

class AnimatorTest : public TestWorld {
protected:
    std::vector<std::string> log;

    // Attaches a factory rather than an instance, so each animator bound to the controller gets
    // its own Recorder. The factory captures the log's address and a copy of the name, not the
    // state reference, and so does not depend on that reference staying valid.
    void Record(AnimatorState& s, bool pause = false) {
        auto* l = &log;
        std::string name = s.name;
        s.behaviours.push_back([l, name, pause] { return std::make_unique<Recorder>(l, name, pause); });
    }
    // idle (1 s, loop) and walk (2 s, loop), no transitions.
    std::shared_ptr<AnimatorController> IdleWalk() {
        auto c = std::make_shared<AnimatorController>();
        c->AddLayer("Base Layer");
        // Added first and therefore the default state, which the first update enters.
        Record(c->AddState(0, "idle", 1.0f));
        Record(c->AddState(0, "walk", 2.0f));
        c->AddBool("ground", true);
        return c;
    }
    // A -> B -> C -> A through exit-time transitions (exit 1, a quarter-cycle fade).
    std::shared_ptr<AnimatorController> Chain(bool pauseOnEnter) {
        // No AddLayer call is needed here: the states go straight into layer 0.
        auto c = std::make_shared<AnimatorController>();
        for (const char* n : {"A", "B", "C"}) Record(c->AddState(0, n, 1.0f, false), pauseOnEnter);
        // The first element spells out the pair type and the remaining braces are converted to it.
        for (auto [from, to] : {std::pair{"A", "B"}, {"B", "C"}, {"C", "A"}}) {
            // The reference matters: settings written to a copy would not reach the controller.
            auto& t = c->AddTransition(0, from, to);
            t.hasExitTime = true;
            t.exitTime = 1.0f;
            // A fraction of the source state's length, so 0.25 s for these 1 s states.
            t.duration = 0.25f;
        }
        return c;
    }
    // The controller is shared, not cloned here: a test that passes the same pointer twice gets
    // two animators on one controller.
    Animator* Make(std::shared_ptr<AnimatorController> c, const std::string& name = "hero") {
        return Create(name)->AddComponent<Animator>(std::move(c));
    }
};

TEST_F(AnimatorTest, CrossFadeBlendsOverAFractionOfTheCurrentStateAndThenSwitches) {
    Animator* a = Make(IdleWalk());
    // A zero step enters the default state and leaves its time at 0.
    a->Update(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"Enter:idle@0"}));
    a->Update(0.5f);

    a->CrossFade("walk", 0.25f);  // a quarter of idle's 1 s
    EXPECT_FALSE(a->IsInTransition(0)) << "requests wait for the next update";
    // Starts the fade with no time passed, so its progress can be checked at exactly 0.
    a->Update(0.0f);
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("walk"));
    EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(0).normalizedTime, 0.0f);

    // Half of the 0.25 s fade. Idle moves from 0.5 to 0.625 of its 1 s, walk from 0 to 0.125 / 2 =
    // 0.0625.
    a->Update(0.125f);
    EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-5);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f, 1e-5) << "the source keeps playing";
    EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.0625f, 1e-5) << "walk is 2 s long";
    EXPECT_EQ(log.back(), "Enter:walk@0") << "the destination is entered when the fade starts";

    a->Update(0.125f);
    EXPECT_FALSE(a->IsInTransition(0));
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.walk"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("walk"));
    // Walk has played for the whole 0.25 s fade, and 0.25 / 2 = 0.125, so finishing the fade does
    // not restart it.
    EXPECT_NEAR(info.normalizedTime, 0.125f, 1e-5);
    // With a fade the destination is entered first and the source is exited only when the fade
    // ends.
    EXPECT_EQ(log, (std::vector<std::string>{"Enter:idle@0", "Enter:walk@0", "Exit:idle"}));
    EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).valid);
    // Per-update calls come on every update after the entering one, while fading too.
    auto rec = a->GetBehaviours<Recorder>();
    // Behaviours come back in the order their states were added, so index 0 is idle. The update
    // that completes the fade exits idle and does not count as one of its updates.
    EXPECT_EQ(rec[0]->updates, 3) << "idle: 0.5 s, the request update, the half-way update";
    EXPECT_EQ(rec[1]->updates, 2) << "walk: the half-way and the final update";
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeAndCrossFadeToTheSameStateRestartIt) {
    Animator* a = Make(IdleWalk());
    a->Update(0.3f);
    // Here the duration is in seconds and the last argument starts the new pass at 0.
    a->CrossFadeInFixedTime("idle", 0.5f, 0, 0.0f);
    a->Update(0.0f);
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("idle"));
    a->Update(0.25f);
    EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-5);
    a->Update(0.25f);
    EXPECT_FALSE(a->IsInTransition(0));
    // The new pass has played 0.5 s of a 1 s state. Had the old one merely continued from 0.3,
    // this would read 0.8.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
}

TEST_F(AnimatorTest, PlayWaitsForTheNextUpdateAndUpdateZeroAppliesIt) {
    Animator* a = Make(IdleWalk());
    a->Update(0.4f);
    a->Play("walk", 0, 0.5f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("walk"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    // The default time keeps a state that already plays; an explicit 0 restarts it.
    a->Update(0.2f);
    a->Play("walk");
    a->Update(0.0f);
    // Walk stood at 0.5 and then played 0.2 s of its 2 s, giving 0.6. The plain Play leaves that
    // alone.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5);
    a->Play("walk", 0, 0.0f);
    a->Update(0.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Play has no fade, so the old state exits before the new one enters, the reverse of a
    // cross-fade. The Play that kept walk running adds no entries, while the explicit restart adds
    // an exit and an enter.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Enter:idle@0", "Exit:idle", "Enter:walk@0", "Exit:walk", "Enter:walk@0"}));
}

TEST_F(AnimatorTest, PlayByFullPathHashCopiesAStateToAnotherAnimator) {
    auto c = IdleWalk();
    Animator* old = Make(c, "old");
    old->Play("walk", 0, 0.0f);
    old->Update(0.0f);
    // The hash is made from the layer and state names, so it identifies the same state on any
    // animator using this controller.
    int hash = old->GetCurrentAnimatorStateInfo(0).fullPathHash;

    Animator* copy = Make(c, "copy");
    ASSERT_TRUE(copy->HasState(0, hash));
    // The copy has not been updated yet, so this also covers a request that arrives before the
    // first update.
    copy->Play(hash, 0, 0.0f);
    copy->Update(0.0f);
    EXPECT_TRUE(copy->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.walk"));
}

TEST_F(AnimatorTest, HasStateKnowsFullPathsAndShortNamesPerLayer) {
    auto c = IdleWalk();
    // Yields index 1, because IdleWalk already made layer 0.
    int upper = c->AddLayer("Upper");
    c->AddState(upper, "wave");
    Animator* a = Make(c);
    EXPECT_TRUE(a->HasState(0, Animator::StringToHash("idle")));
    EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Base Layer.idle")));
    EXPECT_FALSE(a->HasState(0, Animator::StringToHash("wave")));
    EXPECT_TRUE(a->HasState(1, Animator::StringToHash("Upper.wave")));
    // A full path includes its layer's name, so this fails even though layer 1 does have a state
    // called wave.
    EXPECT_FALSE(a->HasState(1, Animator::StringToHash("Base Layer.wave")));
    // A layer index past the end is answered with false.
    EXPECT_FALSE(a->HasState(2, Animator::StringToHash("wave")));
    // Layer -1 finds the first layer that has the state.
    a->Play("wave", -1, 0.0f);
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("wave"));
    // The request touched only layer 1. Layer 0 still entered its own default state in the same
    // update.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
}

TEST_F(AnimatorTest, UnknownStatesAndParametersAreReportedOnceAndChangeNothing) {
    Animator* a = Make(IdleWalk());
    a->Update(0.25f);
    // The count is a running total, so tests compare it with a baseline taken just before the
    // calls in question.
    int problems = Log::ProblemCount();
    a->Play("swim", 0, 0.0f);
    a->Play("swim", 0, 0.0f);
    a->SetBool("flying", true);
    a->SetFloat("ground", 1.0f);  // wrong type
    a->Update(0.0f);
    // Four bad calls give three reports: the repeated "swim" counts once, then the unknown
    // "flying" and the float written to a bool.
    EXPECT_EQ(Log::ProblemCount(), problems + 3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    EXPECT_TRUE(a->GetBool("ground"));
}

TEST_F(AnimatorTest, SpeedZeroHoldsTheStateGraph) {
    auto c = Chain(false);
    c->AddBool("go");
    // A second way out of A that depends on the condition alone. With a duration of 0 it switches
    // without a fade.
    c->AddTransition(0, "A", "C").AddCondition(AnimatorConditionMode::If, "go").duration = 0;
    Animator* a = Make(c);
    StepFrames(2);
    float before = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a->speed = 0;
    // The condition is already true while the graph is held, so A staying put shows that
    // conditions are not acted on at speed 0.
    a->SetBool("go", true);
    StepFrames(180);  // 3 s: A's exit time would have passed three times over
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(log, (std::vector<std::string>{"Enter:A@0"}));
    // Requests still apply at speed 0.
    a->Play("B", 0, 0.0f);
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
    a->speed = 1;
    a->Play("A", 0, 0.0f);
    // One zero-length update applies the Play and then tests A's transitions. "go" is still true
    // and needs no time to pass, so the graph ends this update in C, not A.
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("C")) << "the condition transition fires once the graph runs";
}

TEST_F(AnimatorTest, HugeSpeedRunsThroughExactlyOneTransitionPerUpdate) {
    Animator* a = Make(Chain(false));
    a->Update(0.0f);
    a->speed = 10000;
    const char* expected[] = {"B", "C", "A", "B"};
    for (const char* state : expected) {
        // At this speed a 1/60 s step is about 167 s of graph time, far more than the 1 s state
        // plus its 0.25 s fade. The remaining time does not carry the graph through a second
        // transition.
        a->Update(1.0f / 60.0f);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(state)) << "expected " << state;
        EXPECT_FALSE(a->IsInTransition(0)) << "the fade is run through within the update";
    }
    // Although each fade begins and ends inside one update, its callbacks keep the fade order:
    // enter the next state, then exit the old one.
    EXPECT_EQ(log, (std::vector<std::string>{"Enter:A@0", "Enter:B@0", "Exit:A", "Enter:C@0", "Exit:B", "Enter:A@0",
                                             "Exit:C", "Enter:B@0", "Exit:A"}));
}

TEST_F(AnimatorTest, NodesThatPauseOnEntryStepTheGraphOneStateAtATime) {
    // Each state's behaviour sets the speed to 0 on entry; "next node" is a speed of 10000.
    Animator* a = Make(Chain(true));
    a->speed = 0;
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Enter:A@0"})) << "the default state is entered even when paused";
    for (const char* state : {"B", "C", "A"}) {
        // Enough for one frame to pass the exit time and the whole fade. The entered state's
        // Recorder then puts the speed back to 0, which the check below relies on.
        a->speed = 10000;
        StepFrames(1);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(state));
        EXPECT_EQ(a->speed, 0.0f);
        StepFrames(30);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(state)) << "paused until the next node call";
    }
}

TEST_F(AnimatorTest, BehavioursArePerAnimatorAndSurviveRebind) {
    auto c = Chain(false);
    c->AddBool("flag", true);
    Animator* a = Make(c, "a");
    Animator* b = Make(c, "b");
    StepFrames(1);
    auto ra = a->GetBehaviours<Recorder>();
    auto rb = b->GetBehaviours<Recorder>();
    // One Recorder for each of A, B and C, including states not entered yet.
    ASSERT_EQ(ra.size(), 3u);
    ASSERT_EQ(rb.size(), 3u);
    EXPECT_NE(ra[0], rb[0]);
    EXPECT_EQ(ra[0]->enters, 1);

    a->SetBool("flag", false);
    a->Play("C", 0, 0.5f);
    a->Update(0.0f);
    // Takes effect at once: the checks below see the default parameter, state and time without
    // another update.
    a->Rebind();
    EXPECT_TRUE(a->GetBool("flag")) << "parameters back to their defaults";
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Paused on purpose, so the repeated entry is shown not to depend on the graph running.
    a->speed = 0;
    a->Update(0.0f);
    EXPECT_EQ(a->GetBehaviours<Recorder>()[0], ra[0]) << "the same instances, fields kept";
    // The count continues from 1 instead of starting over, which shows that the instance kept its
    // fields.
    EXPECT_EQ(ra[0]->enters, 2) << "the default state is entered again after Rebind";
    EXPECT_EQ(rb[0]->enters, 1);
}

TEST_F(AnimatorTest, ExitTimesConditionsAndTriggers) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("speed");
    c->AddInt("mode");
    // The trigger shares its name with a state below. Conditions refer to parameters and
    // transitions to states, so the two do not clash.
    c->AddTrigger("jump");
    c->AddState(0, "idle", 1.0f, true);
    c->AddState(0, "walk", 1.0f, true);
    c->AddState(0, "jump", 0.5f, false);
    c->AddState(0, "special", 1.0f, true);
    // Exit fraction 0.5 of a looping state plus a condition: fires at the next crossing of 0.5.
    auto& toWalk = c->AddTransition(0, "idle", "walk");
    toWalk.hasExitTime = true;
    toWalk.exitTime = 0.5f;
    toWalk.duration = 0;
    toWalk.AddCondition(AnimatorConditionMode::Greater, "speed", 0.1f);
    // AddCondition hands back the transition, so the reference can be kept for further settings.
    // They are all made before the next transition is added.
    auto& toJump = c->AddAnyStateTransition(0, "jump").AddCondition(AnimatorConditionMode::If, "jump");
    // Keeps the any-state transition from restarting jump while jump is the current state.
    toJump.canTransitionToSelf = false;
    toJump.duration = 0;
    c->AddAnyStateTransition(0, "special").AddCondition(AnimatorConditionMode::Equals, "mode", 3).duration = 0;
    auto& back = c->AddTransition(0, "jump", "idle");
    // exitTime keeps its default here. The steps below show jump still playing at 0.1 s of 0.5 s
    // and left by 0.55 s.
    back.hasExitTime = true;
    back.duration = 0;
    Animator* a = Make(c);

    a->Update(0.0f);
    a->SetFloat("speed", 1.0f);
    a->Update(0.4f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    // Idle goes from 0.4 to 0.6. The 0.1 s beyond the exit point is played in walk, which is 1 s
    // long and so reads 0.1.
    a->Update(0.2f);  // crosses 0.5
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("walk"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5) << "the overshoot carries over";

    a->SetTrigger("jump");
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("jump"));
    a->Update(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("jump")) << "the trigger was consumed";
    a->Update(0.45f);  // past the end of the 0.5 s clip
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));

    // "speed" is still 1, so idle would leave for walk on crossing 0.5. The two 0.01 s steps keep
    // it well short of that, leaving "mode" as the only thing that can cause a change.
    a->SetInteger("mode", 2);
    a->Update(0.01f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    a->SetInteger("mode", 3);
    a->Update(0.01f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("special"));
}

TEST_F(AnimatorTest, TheWorldUpdatesAnimatorsWithScaledTimeUnlessDisabled) {
    Animator* a = Make(IdleWalk());
    Animator* off = Make(IdleWalk(), "off");
    // A disabled animator still has its default state bound and readable, but its time stays at 0.
    off->SetEnabled(false);
    ASSERT_NE(W().GetSystem<AnimationSystem>(), nullptr);
    W().time.timeScale = 0.5f;
    StepSeconds(1.0);
    // One second at half scale is 0.5 s of the 1 s idle. The tolerance allows for whole frames.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(off->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    StepSeconds(1.0);
    // A full unscaled second is added to 0.5. normalizedTime counts completed loops, so it goes
    // past 1 instead of wrapping.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 0.03f);
    W().Destroy(a->GetGameObject());
    StepFrames(2);
    // The disabled animator still exists, so a count of zero shows that it is not included.
    EXPECT_EQ(W().GetSystem<AnimationSystem>()->AnimatorCount(), 0u);
}

TEST_F(AnimatorTest, ControllersLoadFromJsonAndDropBadReferences) {
    // "idle" and "Idle" differ only in case and must stay separate states. The default is the
    // second one listed, so picking the first state would fail the checks below.
    auto j = nlohmann::json::parse(R"({
      "name": "seeker",
      "parameters": [ {"name": "ground", "type": "bool", "default": true}, {"name": "hit", "type": "trigger"},
                      {"name": "bogus", "type": "string"} ],
      "layers": [ { "name": "Base Layer", "defaultState": "Idle",
          "states": [ {"name": "idle", "length": 1.5, "motion": "idle"},
                      {"name": "Idle", "length": 2, "loop": false, "speed": 2, "tag": "start"},
                      {"name": "walk", "length": 0.8, "motion": "walk"} ],
          "transitions": [ {"from": "Idle", "to": "idle", "hasExitTime": true, "exitTime": 1, "duration": 0},
                           {"from": "any", "to": "walk", "conditions": [ {"parameter": "hit", "mode": "If"} ]},
                           {"from": "idle", "to": "nowhere", "hasExitTime": true},
                           {"from": "idle", "to": "walk"} ] } ] })");
    int problems = Log::ProblemCount();
    auto c = AnimatorController::FromJson(j, "seeker.json");
    EXPECT_EQ(Log::ProblemCount(), problems + 3) << "bad type, unknown destination, no exit time nor conditions";
    ASSERT_EQ(c->LayerCount(), 1);
    // Four transitions are listed. The one to "nowhere" and the one with neither an exit time nor
    // a condition are dropped.
    EXPECT_EQ(c->Layers()[0].transitions.size(), 2u);
    EXPECT_EQ(c->Layers()[0].states[2].motion, "walk");

    Animator* a = Make(c);
    // Read before any update: binding alone already puts the default state in place.
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsTag("start"));
    EXPECT_FALSE(info.loop);
    a->Update(1.0f);  // speed 2 over a 2 s state: exactly its end
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    a->SetTrigger("hit");
    a->Update(0.0f);
    // The transition gives no duration, and a zero-length update leaves it in progress, so the
    // default duration is above 0.
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("walk"));
    EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).anyState);

    int before = Log::ProblemCount();
    // A file that cannot be read costs one report and still yields a usable controller with no
    // layers, not null.
    auto missing = AnimatorController::Load("/nonexistent/controller.json");
    EXPECT_EQ(Log::ProblemCount(), before + 1);
    TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(dir.File("bad.json")) << "{ \"layers\": [ ";
    EXPECT_EQ(AnimatorController::Load(dir.File("bad.json"))->LayerCount(), 0);
    EXPECT_EQ(Log::ProblemCount(), before + 2);
    EXPECT_EQ(missing->LayerCount(), 0);
    // An animator on a controller without layers must get through a frame and report an invalid
    // state.
    Animator* empty = Make(missing, "empty");
    StepFrames(1);
    EXPECT_FALSE(empty->GetCurrentAnimatorStateInfo(0).valid);
}

TEST_F(AnimatorTest, AControllerChangedAfterBindingIsBoundAgain) {
    auto c = IdleWalk();
    Animator* a = Make(c);
    a->Update(0.0f);
    // The animator has already bound this controller, so the new state is missing from what it
    // bound.
    Record(c->AddState(0, "late"));
    int problems = Log::ProblemCount();
    a->Play("late", 0, 0.0f);
    a->Update(0.0f);
    // The late change is reported once, yet the request for the new state still succeeds.
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("late"));
    EXPECT_EQ(log.back(), "Enter:late@0");
}

// Holds one setting read from JSON and counts its entries, so tests can tell configured instances
// apart.
struct Waiter : StateMachineBehaviour {
    float seconds = 0;
    int entered = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entered; }
};

TEST_F(AnimatorTest, JsonStatesCarryRegisteredBehaviourTypesWithTheirSettings) {
    AnimatorController::RegisterBehaviourType("Waiter", [](const nlohmann::json& j) {
        auto w = std::make_unique<Waiter>();
        // A missing "time" key falls back to 0.
        w->seconds = j.value("time", 0.0f);
        return w;
    });
    // The layer has no name and gets "Base Layer", as the hash check at the end confirms. The
    // unknown type "Nope" does not stop the known one beside it from loading.
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({ "layers": [ { "states": [
        {"name": "wait", "behaviours": [ {"type": "Waiter", "time": 2.5}, {"type": "Nope"} ]} ] } ] })"),
                                          "nodes.json");
    Animator* a = Make(c, "a");
    Animator* b = Make(c, "b");
    a->Update(0.0f);
    ASSERT_NE(a->GetBehaviour<Waiter>(), nullptr);
    EXPECT_FLOAT_EQ(a->GetBehaviour<Waiter>()->seconds, 2.5f);
    EXPECT_EQ(a->GetBehaviour<Waiter>()->entered, 1);
    EXPECT_NE(a->GetBehaviour<Waiter>(), b->GetBehaviour<Waiter>());
    // Only the first animator was updated, so a shared instance would show an entry here.
    EXPECT_EQ(b->GetBehaviour<Waiter>()->entered, 0);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Base Layer.wait"));
}

TEST_F(AnimatorTest, AReaderReadsABehavioursSettingsOnceAndIsToldWhereTheyStand) {
    std::vector<std::string> places;
    // Unlike a plain registered type, a reader parses the settings once at load and returns a
    // factory, which then makes the instances for each animator.
    AnimatorController::RegisterBehaviourReader(
        "TimedWaiter", [&places](const nlohmann::json& j, const std::string& where) {
            places.push_back(where);
            const float seconds = j.value("time", 0.0f);
            if (seconds < 0) return StateMachineBehaviourFactory();  // refused: the entry is dropped
            // Captures the parsed number, not the JSON, so instances can be made after the
            // document is gone.
            return StateMachineBehaviourFactory([seconds] {
                auto w = std::make_unique<Waiter>();
                w->seconds = seconds;
                return w;
            });
        });
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({ "layers": [ { "states": [
        {"name": "a", "behaviours": [ {"type": "TimedWaiter", "time": 1.5} ]},
        {"name": "b", "behaviours": [ 7, {"type": "TimedWaiter", "time": -1} ]} ] } ] })"),
                                          "graph.json");
    // The bare 7 does not reach the reader but still takes index 0, so the refused entry is
    // reported at its true position in the source array, behaviours[1].
    EXPECT_EQ(places, (std::vector<std::string>{"graph.json: layers[0].states[0].behaviours[0]",
                                                "graph.json: layers[0].states[1].behaviours[1]"}));
    Animator* a = Make(c, "a");
    Animator* b = Make(c, "b");
    EXPECT_EQ(places.size(), 2u) << "binding makes instances without reading the settings again";
    ASSERT_EQ(a->GetBehaviours<Waiter>().size(), 1u) << "the refused entry and the non-object are dropped";
    EXPECT_FLOAT_EQ(a->GetBehaviour<Waiter>()->seconds, 1.5f);
    EXPECT_NE(a->GetBehaviour<Waiter>(), b->GetBehaviour<Waiter>());
}

TEST_F(AnimatorTest, ABehavioursHandleReadsEmptyOnceItsAnimatorLetsItGo) {
    Animator* a = Make(Chain(false));
    Animator* b = Make(Chain(false));
    // A weak handle does not keep the behaviour alive, so its expiry shows when the animator
    // released it.
    std::weak_ptr<StateMachineBehaviour> first = a->GetBehaviours<Recorder>()[0]->Handle();
    std::weak_ptr<StateMachineBehaviour> other = b->GetBehaviours<Recorder>()[0]->Handle();
    EXPECT_EQ(first.lock().get(), a->GetBehaviours<Recorder>()[0]);
    a->Rebind();
    EXPECT_FALSE(first.expired()) << "a rebind keeps the instances";
    a->SetController(Chain(false));
    EXPECT_TRUE(first.expired()) << "another controller makes new instances";
    W().Destroy(b->GetGameObject());
    StepFrames(1);  // freed at the end of the frame
    EXPECT_TRUE(other.expired());
    // Lives on the stack with no shared owner, so there is nothing for a handle to refer to.
    Recorder loose(&log, "A");
    EXPECT_TRUE(loose.Handle().expired()) << "a behaviour no Animator holds has no handle";
}

}  // namespace
}  // namespace hideout::test
