// The alternative game's units: the player's steering, the seeker's hearing and catch, the game
// manager's registry, and the behaviour nodes on the units' graphs.
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "game/alternative/units/circle_radar_view.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/enemy_live_state.h"
#include "game/alternative/units/nodes/go_to_last_seen_player_position_node.h"
#include "game/alternative/units/nodes/go_to_random_point_in_radius_node.h"
#include "game/alternative/units/nodes/path_to_node.h"
#include "game/alternative/units/nodes/path_to_random_position_node.h"
#include "game/alternative/units/nodes/rotate_by_node.h"
#include "game/alternative/units/nodes/rotate_to_player_node.h"
#include "game/alternative/units/nodes/time_node.h"
#include "game/alternative/units/player_controller.h"
#include "game/alternative/units/player_live_state.h"
#include "game/alternative/units/radar_view.h"
#include "level_fixture.h"
#include "support/trace_capture.h"

namespace hideout::test {
namespace {

using namespace alt;

// One frame at 60 frames a second. The time windows below are given in it, since a node can only
// finish on a frame.
constexpr float kDt = 1.0f / 60.0f;

// Seven units: the seeker (by default at the south facing north), the player's hider, five
// hiders round the walls out of everybody's sight.
std::vector<vec3> Units(vec3 seeker = {0, -4, 0}, vec3 player = {4, 4, 0}) {
    // Each entry is x, z and yaw in degrees. The order matters, because the tests address units by
    // index: 0 is the seeker, 1 the player's unit and 2 to 6 the hiders.
    return {seeker, player, {-5, 5, 0}, {5, -5, 0}, {-5, -5, 0}, {-5, 0, 0}, {5, 0, 0}};
}

TEST(PlayerSteeringTest, TheJoystickTurnsAndWalksTheUnitAsTheRuleSays) {
    struct Case {
        const char* what;
        float yaw, h, v, speed;
        float wantYaw, wantSpeed;
    };
    // Speed 3, turning factor 10, a 1/60 s frame: a full push turns a sixth of the way there.
    const float t = 10.0f * kDt;
    // The turn is the angle still to go times t and the push squared; the speed is the push times
    // 1 - angle/90, never below 0. Pushed half way at 10 degrees off: the turn is 10 / 6 * 0.25 =
    // 0.42 degrees and the speed 3 * 0.5 * 0.889 = 1.33. Both use the angle before the turn, so 45
    // degrees off gives exactly half speed. From 350 the target 0 is 10 degrees ahead, not 350
    // back.
    const Case cases[] = {
        {"straight ahead", 0, 0, 1, 3, 0, 3},
        {"up is world +z, right +x", 90, 1, 0, 3, 90, 3},
        {"straight back turns on the spot", 0, 0, -1, 3, 180 * t, 0},
        {"a quarter turn away: no forward motion", 0, 1, 0, 3, 90 * t, 0},
        {"half the turn left: half the speed", 45, 0, 1, 3, 45 - 45 * t, 1.5f},
        {"half way pushed: a quarter of the turn, half the speed", 10, 0, 0.5f, 3, 10 - 10 * t * 0.25f,
         3 * 0.5f * (1 - 10.0f / 90.0f)},
        {"never faster than 4", 0, 0, 1, 10, 0, 4},
        {"the short way round across 0", 350, 0, 1, 3, 350 + 10 * t, 3 * (1 - 10.0f / 90.0f)},
    };
    for (const Case& c : cases) {
        const Steering s = PlayerLiveState::Steer(c.yaw, c.h, c.v, kDt, c.speed, 10.0f);
        // The yaws are compared as angles, so a result that differs by a full circle, such as -8.3
        // for 351.7, is equally right.
        EXPECT_NEAR(DeltaAngle(s.yaw, c.wantYaw), 0.0f, 1e-3f) << c.what;
        EXPECT_NEAR(s.speed, c.wantSpeed, 1e-4f) << c.what;
    }
}

TEST(SeekerHearingTest, TheNearestNoiseIsKeptAndNothingHeardIsNotTheOrigin) {
    const vec2 unit(0.0f, 0.0f);
    const vec2 at3(3.0f, 0.0f), at5(0.0f, 5.0f), at2(-2.0f, 0.0f), origin(0.0f);
    // Null stands for nothing heard yet. It must be kept apart from a pointer to (0, 0), which is
    // a real place on the level.
    EXPECT_TRUE(EnemyLiveState::Hears(unit, nullptr, at5)) << "the first noise is always taken";
    EXPECT_FALSE(EnemyLiveState::Hears(unit, &at3, at5)) << "farther than the last one";
    EXPECT_TRUE(EnemyLiveState::Hears(unit, &at3, at2)) << "nearer";
    EXPECT_FALSE(EnemyLiveState::Hears(unit, &at3, vec2(0.0f, 3.0f))) << "as near is not nearer";
    // The unit is 9 away from the noise it knows at the origin and about 10.3 from the new one, so
    // the new one loses. If (0, 0) were taken for "nothing heard", this would come out true.
    EXPECT_FALSE(EnemyLiveState::Hears(vec2(9.0f, 0.0f), &origin, at5)) << "a noise heard at the origin counts";
}

class UnitsTest : public LevelFixture {};

TEST_F(UnitsTest, ASeekerHearsNoisesThroughTheGameManagerAndHidersDoNot) {
    // A node that waits 1000 s keeps the units standing for the whole test, so the distances below
    // stay as they were set up.
    const auto wait = OneNode(R"({"type": "TimeNode", "time": 1000})");
    // The first graph is the seeker's and the second the hiders'.
    Build(RoomLevel(6, Units({3, 0, 0})), wait, wait);
    // The flag says whether the unit is a hider. Controllers appear in Enemies() in the order they
    // were created, which the two references below rely on.
    manager->CreateEnemy(Unit(0), false);
    manager->CreateEnemy(Unit(2), true);
    const auto& seeker = manager->Enemies()[0];
    const auto& hider = manager->Enemies()[1];
    manager->FireSound(vec3(0.0f), "walk");
    ASSERT_TRUE(seeker->LastHeardVictim());
    EXPECT_EQ(*seeker->LastHeardVictim(), vec2(0.0f)) << "a noise at the origin is heard";
    manager->FireSound(vec3(-2.0f, 0.0f, 0.0f), "walk");
    EXPECT_EQ(*seeker->LastHeardVictim(), vec2(0.0f)) << "5 away is farther than 3";
    // (4, 1) is about 1.4 from the seeker at (3, 0), nearer than the 3 it remembers. The height of
    // a noise is dropped.
    manager->FireSound(vec3(4.0f, 0.0f, 1.0f), "walk");
    EXPECT_EQ(*seeker->LastHeardVictim(), vec2(4.0f, 1.0f));
    EXPECT_FALSE(hider->LastHeardVictim()) << "hiders do not listen";
}

// The seeker's fan and disc catch what they see; the registry makes a second catch of the same
// unit, or of a unit nobody controls, change nothing.
TEST_F(UnitsTest, ASeekerCatchesTheVictimItSeesAndNothingElse) {
    const auto wait = OneNode(R"({"type": "TimeNode", "time": 1000})");
    // The seeker at (0, -4) looks north: the player stands in its fan behind a wall, hider 6 in the
    // open on the fan's right; hider 5 is never handed to a controller.
    Build(RoomLevel(7, Units({0, -4, 0}, {-1, -1, 0}), R"(, {"from": [-4, -2.5], "to": [-0.3, -2.5]})"), wait, wait);
    // The line from the seeker to this spot crosses z = -2.5 at x = 0.48, past the wall's end at
    // -0.3. The line to the player at (-1, -1) crosses it at x = -0.5, which is behind the wall.
    Unit(6)->SetPosition(vec2(0.8f, -1.5f));
    TraceCapture trace;
    // Unit 5 is left out on purpose: it exists in the level, but the registry doesn't know it.
    for (size_t i : {2, 3, 4, 6}) manager->CreateEnemy(Unit(i), true);
    manager->CreatePlayer(Unit(1), true);
    // A victim that is no unit stands on the fan's middle ray, before hider 6 in the fan's order:
    // what the radars report belongs to no unit, so nobody is caught.
    GameObject* stray = Create("Stray");
    // The layer is what makes the radars report the object. Together with the collider it looks
    // like a victim to them, though it has no unit view.
    stray->SetLayer(AltLayer::Victim);
    stray->GetTransform().SetPosition(vec3(0.0f, 0.1f, -1.5f));
    stray->AddComponent<BoxCollider>()->size = vec3(0.3f);
    // The seeker gets its controller last, so everything it may see is in place before it first
    // looks.
    manager->CreateEnemy(Unit(0), false);
    StepFrames(3);
    EXPECT_EQ(manager->CaughtCount(), 0) << "the stray is skipped, not taken for a unit";
    W().Destroy(stray);
    StepFrames(3);
    EXPECT_TRUE(Unit(6)->IsDied()) << "in front, in reach";
    EXPECT_FALSE(Unit(1)->IsDied()) << "behind the wall";
    EXPECT_EQ(manager->CaughtCount(), 1);
    // Four hiders and the seeker were registered, which makes five; one was caught. The player's
    // controller is not part of this count.
    EXPECT_EQ(manager->EnemiesCount(), 4) << "the caught hider left the registry";
    EXPECT_EQ(trace.Count("alt_caught"), 1);
    // Off the victims' layer, the unit is no longer reported by the radars, so a seeker standing
    // over it doesn't catch it again and again.
    EXPECT_FALSE(Unit(6)->IsVictim()) << "a caught unit is on \"Default\"";
    EXPECT_FALSE(Unit(6)->_radar->GetGameObject()->ActiveSelf());

    int raised = 0;
    // Subscribed after the real catch, so the counter sees only what the two refused calls raise.
    manager->UNIT_KILLED().Add(Callback<UnitView*>(this, [&raised](UnitView*) { ++raised; }));
    // Kill returns whether the catch counted. A refusal must leave no trace: no event, no change
    // to the unit and no higher count.
    EXPECT_FALSE(manager->Kill(Unit(6))) << "already caught";
    EXPECT_FALSE(manager->Kill(Unit(5))) << "nobody's to catch";
    EXPECT_FALSE(Unit(5)->IsDied());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(manager->CaughtCount(), 1);
}

TEST_F(UnitsTest, CatchingThePlayerRaisesTheEventBeforeTheUnitFalls) {
    const auto wait = OneNode(R"({"type": "TimeNode", "time": 1000})");
    // The player stands 3 in front of the seeker, face to face, with no wall between them.
    Build(RoomLevel(6, Units({0, -4, 0}, {0, -1, 180})), wait, wait);
    manager->CreatePlayer(Unit(1), true);
    // Starts as true so that the test also fails if the event is never raised.
    bool diedWhenRaised = true;
    // The listener must be in place before the seeker is created, as the catch may come in the
    // very next frame. It reads the unit's state during the event, when listeners can still see
    // the unit as it was.
    manager->UNIT_KILLED().Add(Callback<UnitView*>(this, [&](UnitView* u) { diedWhenRaised = u->IsDied(); }));
    manager->CreateEnemy(Unit(0), false);
    StepFrames(2);
    EXPECT_TRUE(Unit(1)->IsDied());
    EXPECT_FALSE(diedWhenRaised);
    EXPECT_TRUE(manager->Player()->IsDied());
    EXPECT_FALSE(manager->Kill(Unit(1))) << "the player's unit is caught once";
}

// The joystick steers through the character mover: the unit walks where it is pushed and a wall
// stops it.
TEST_F(UnitsTest, ThePlayersUnitWalksWhereTheJoystickPushesItAndWallsStopIt) {
    // The wall runs across the whole room at z = 0 and the player starts north of it at z = 2, so
    // there is no way round.
    Build(RoomLevel(6, Units({0, -5, 0}, {0, 2, 0}), R"(, {"from": [-6, 0], "to": [6, 0]})"));
    manager->CreatePlayer(Unit(1), true);
    EXPECT_EQ(Unit(1)->GetGameObject()->name, "Player");
    // If the agent stayed active, it and the character mover would both try to place the unit.
    EXPECT_FALSE(Unit(1)->meshAgent->Enabled()) << "the agent rests while the player steers";
    W().input.SetGamepadStick(vec2(0.0f, 1.0f));
    StepSeconds(1.0);
    const vec2 ahead = Unit(1)->Position();
    EXPECT_GT(ahead.y, 2.5f) << "up is +z";
    EXPECT_EQ(Unit(1)->GetAnimationType(), AnimationType::Walk);
    W().input.SetGamepadStick(vec2(0.0f, -1.0f));
    // Far longer than the turn and the way back take, so the unit spends the rest of the time
    // pushing against the wall. A mover that let it creep through would show here.
    StepSeconds(8.0);
    EXPECT_GT(Unit(1)->Position().y, 0.3f) << "the wall at z = 0 stops the unit";
    EXPECT_NEAR(DeltaAngle(Unit(1)->Rotation(), 180.0f), 0.0f, 1.0f) << "it turned round first";
    W().input.SetGamepadStick(vec2(0.0f));
    StepFrames(2);
    EXPECT_EQ(Unit(1)->GetAnimationType(), AnimationType::Idle);
    // The stick is pushed only after the disposal, and the position is compared exactly: not even
    // one frame of steering may get through.
    manager->Player()->Dispose();
    W().input.SetGamepadStick(vec2(1.0f, 0.0f));
    const vec2 before = Unit(1)->Position();
    StepSeconds(1.0);
    EXPECT_EQ(Unit(1)->Position(), before) << "a disposed controller no longer steers";
}

// A node pauses its graph on entry, runs until it calls for the next node and then the graph
// steps on to the next state, whose node takes over within a frame.
TEST_F(UnitsTest, ANodeHoldsItsGraphUntilItIsDoneAndTheNextNodeTakesOver) {
    // The states form a ring with one way out of each, and the transitions wait for the exit time.
    // A state is therefore left only once its playback runs, which its node prevents by holding
    // the animator's speed at 0.
    const auto graph = Graph(R"({"layers": [{"states": [
        {"name": "A", "loop": false, "behaviours": [{"type": "TimeNode", "time": 0.5}]},
        {"name": "B", "loop": false, "behaviours": [{"type": "PathToNode", "position": [2, 0, 2]}]},
        {"name": "C", "loop": false, "behaviours": [{"type": "TimeNode", "time": 1000}]}],
      "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "duration": 0},
                      {"from": "B", "to": "C", "hasExitTime": true, "duration": 0},
                      {"from": "C", "to": "A", "hasExitTime": true, "duration": 0}]}]})");
    Build(RoomLevel(6, Units({-2, -2, 0})), graph, graph);
    manager->CreateEnemy(Unit(0), false);
    Animator* a = Unit(0)->_enemyBehaviour.Get();
    // The first frame enters state A, whose node takes hold at once.
    StepFrames(1);
    ASSERT_TRUE(a->Enabled());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_EQ(a->speed, 0.0f) << "held by its node";
    // Checked on both sides of the 0.5 s: about 0.42 s after the start A is still held, and at
    // about 0.62 s B has taken over.
    StepSeconds(0.4);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A")) << "held for the node's 0.5 s";
    StepSeconds(0.2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_EQ(a->speed, 0.0f);
    // Entering B started the walk without any call from the test, so the node itself sets the
    // unit's animation.
    EXPECT_EQ(Unit(0)->GetAnimationType(), AnimationType::Walk);
    // The way from (-2, -2) to (2, 2) is about 5.7 long, well within 3 s at the walking speed.
    StepSeconds(3.0);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("C")) << "arrived";
    EXPECT_NEAR(glm::distance(Unit(0)->Position(), vec2(2.0f, 2.0f)), 0.0f, 0.05f);
    EXPECT_TRUE(Unit(0)->meshAgent->isStopped) << "the walk's end stopped the agent";
    EXPECT_EQ(Unit(0)->GetAnimationType(), AnimationType::Idle);

    // Caught, the unit's graph stops.
    EXPECT_TRUE(manager->Kill(Unit(0)));
    // With the animator off, no node runs again, so a caught unit can't start another walk. State
    // C would otherwise have waited for 1000 s.
    EXPECT_FALSE(a->Enabled());
    EXPECT_EQ(Unit(0)->GetAnimationType(), AnimationType::Died);
}

// When each node calls for the next one.
TEST_F(UnitsTest, EachNodeCompletesByItsOwnRule) {
    // `before` prepares the controller ahead of the node's entry, and the two times bound the
    // moment of completion. A case thus fails for ending too early as well as too late.
    struct Case {
        const char* what;
        const char* node;
        std::function<void(UnitsTest&, EnemyController&)> before;  // after the unit is made to live
        double minSeconds, maxSeconds;                             // when it completes, from its entry
        std::function<void(UnitsTest&, EnemyController&)> check;   // at completion
    };
    // The helpers return functions that are called later, from the table, so they capture their
    // arguments by value.
    auto yawIs = [](float want) {
        return [want](UnitsTest& t, EnemyController&) {
            EXPECT_NEAR(DeltaAngle(t.Unit(0)->Rotation(), want), 0.0f, 1e-3f) << "yaw";
        };
    };
    auto near = [](vec2 want, float tolerance) {
        return [want, tolerance](UnitsTest& t, EnemyController&) {
            EXPECT_NEAR(glm::distance(t.Unit(0)->Position(), want), 0.0f, tolerance) << "position";
        };
    };
    // Sets the heard position directly, without the distance rule that a noise passed through the
    // game manager would meet.
    auto hear = [](vec2 p) { return [p](UnitsTest&, EnemyController& c) { c.SetLastHeardVictim(p); }; };
    auto none = [](UnitsTest&, EnemyController&) {};
    // The unit starts at (0, -2) with yaw 0. A turn of 90 at 300 degrees a second takes 0.3 s, and
    // the extra 1.5 frames allow for finishing on a frame. The wait of 0 needs at least half a
    // frame, so it may not finish in its entry frame, while the turn by 0 may. The walk to (0, 3)
    // is 5 long. The point at z = 9 lies outside the room, so the unit stops near 5.65. The radius
    // walk ends about 2 away: on the circle, not somewhere inside it.
    const Case cases[] = {
        {"a wait of 2 s", R"({"type": "TimeNode", "time": 2})", none, 2.0, 2.0 + 1.5 * kDt, none},
        {"a wait of 0: the frame after its entry", R"({"type": "TimeNode", "time": 0})", none, kDt * 0.5, kDt * 1.5,
         none},
        {"a turn by 90 at 300 degrees a second", R"({"type": "RotateByNode", "angle": 90})", none, 0.3, 0.3 + 1.5 * kDt,
         yawIs(90)},
        {"a turn by 0", R"({"type": "RotateByNode", "angle": 0})", none, 0.0, 1.5 * kDt, yawIs(0)},
        {"a turn by -90 goes left as long", R"({"type": "RotateByNode", "angle": -90})", none, 0.3, 0.3 + 1.5 * kDt,
         yawIs(-90)},
        {"a walk to a point", R"({"type": "PathToNode", "position": [0, 0, 3]})", none, 0.9, 1.3,
         near(vec2(0, 3), 0.05f)},
        {"a walk to a point in a wall ends at the mesh's edge", R"({"type": "PathToNode", "position": [0, 0, 9]})",
         none, 1.4, 1.9, near(vec2(0, 5.65f), 0.2f)},
        {"a walk to the last noise", R"({"type": "GoToLastSeenPlayerPositionNode"})", hear(vec2(3, 1)), 0.75, 1.2,
         [](UnitsTest& t, EnemyController& c) {
             EXPECT_NEAR(glm::distance(t.Unit(0)->Position(), vec2(3, 1)), 0.0f, 0.05f);
             EXPECT_TRUE(c.LastHeardVictim()) << "left for the nodes after it";
         }},
        {"a walk to nothing heard goes to the origin", R"({"type": "GoToLastSeenPlayerPositionNode"})", none, 0.35, 0.8,
         near(vec2(0, 0), 0.05f)},
        {"a random walk goes to the noise first and consumes it", R"({"type": "PathToRandomPositionNode"})",
         hear(vec2(-2, 2)), 0.8, 1.3,
         [](UnitsTest& t, EnemyController& c) {
             EXPECT_NEAR(glm::distance(t.Unit(0)->Position(), vec2(-2, 2)), 0.0f, 0.05f);
             EXPECT_FALSE(c.LastHeardVictim());
         }},
        {"a random walk without a noise ends on the level", R"({"type": "PathToRandomPositionNode"})", none, 0.0, 4.0,
         [](UnitsTest& t, EnemyController&) {
             const vec2 p = t.Unit(0)->Position();
             EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 6.0f);
         }},
        {"a walk in a radius of 2", R"({"type": "GoToRandomPointInRadiusNode", "radius": 2})", none, 0.35, 0.8,
         [](UnitsTest& t, EnemyController&) {
             EXPECT_NEAR(glm::distance(t.Unit(0)->Position(), vec2(0, -2)), 2.0f, 0.1f);
         }},
        {"turning to the last noise while waiting", R"({"type": "RotateToPlayerNode", "time": 1})", hear(vec2(5, -2)),
         1.0, 1.0 + 1.5 * kDt, yawIs(90)},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, so neither position, yaw nor a remembered noise carries
        // over from the one before.
        TearDown();
        SetUp();
        const auto graph = OneNode(c.node);
        Build(RoomLevel(6, Units({0, -2, 0})), graph, graph);
        manager->CreateEnemy(Unit(0), false);
        EnemyController& enemy = *manager->Enemies()[0];
        // Must run before the first frame: the node may read the heard position when it is
        // entered.
        c.before(*this, enemy);
        Animator* a = Unit(0)->_enemyBehaviour.Get();
        StepFrames(1);  // the graph enters its first state: the node is current from here
        const double entered = Clock();
        // A speed above 0 means the node has called for the next one. It is checked for the entry
        // frame too, because a turn by 0 may be done already.
        double done = a->speed > 0.0f ? entered : -1;
        // 600 frames are 10 s, beyond the longest limit in the table, so a node that never
        // finishes ends the loop and fails the check after it.
        for (int frame = 0; frame < 600 && done < 0; ++frame) {
            StepFrames(1);
            if (a->speed > 0.0f) done = Clock();
        }
        ASSERT_GE(done, 0.0) << c.what << ": never completed";
        // The small slack absorbs rounding in the clock's sum of frame times.
        EXPECT_GE(done - entered, c.minSeconds - 1e-6) << c.what;
        EXPECT_LE(done - entered, c.maxSeconds + 1e-6) << c.what;
        c.check(*this, enemy);
    }
}

// A hider flees from a seeker that comes within the minimum distance and keeps coming closer.
TEST_F(UnitsTest, AHiderFleesOnlyFromASeekerThatIsCloseAndComingCloser) {
    const auto run = OneNode(R"({"type": "PathToRandomPositionNode"})");
    const auto wait = OneNode(R"({"type": "TimeNode", "time": 1000})");
    // Distance and direction are varied one at a time against the first case, so each of the two
    // conditions is shown to be needed.
    struct Case {
        const char* what;
        float start, step;  // the seeker's distance to the hider and its change each frame
        bool flees;
    };
    const Case cases[] = {
        {"4 away and closing", 4.0f, -0.05f, true},
        {"6 away and closing", 6.0f, -0.05f, false},
        {"4 away and going", 4.0f, 0.05f, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The seeker's unit gets no controller in this test; it is only a body that the loop
        // moves. The hider alone runs a graph, the one that walks to random positions.
        Build(RoomLevel(9, Units({0, -8, 0}, {8, 8, 0})), wait, run);
        manager->CreateEnemy(Unit(2), true);  // at (-5, 5)
        // Lets the node be entered and choose its first destination, which would otherwise be
        // counted as a change.
        StepFrames(2);
        NavMeshAgent* agent = Unit(2)->meshAgent.Get();
        agent->speed = 0.0f;  // it stands, so only the seeker's distance changes
        int changes = 0;
        vec3 destination = agent->Destination();
        for (int frame = 0; frame < 10; ++frame) {
            const vec2 hider = Unit(2)->Position();
            // The distance is set anew from the hider each frame. In the first case it goes from
            // 4.0 to 3.55 over the ten frames, and in the second from 6.0 to 5.55, which is still
            // too far to matter.
            Unit(0)->SetPosition(hider + vec2(c.start + c.step * float(frame), 0.0f));
            StepFrames(1);
            if (agent->Destination() != destination) ++changes;
            destination = agent->Destination();
        }
        // Fleeing shows as a new destination in more than half of the ten frames. The margin
        // leaves room for frames without one, such as the first, when no earlier distance is there
        // to compare, and for a single ordinary change in the other cases.
        EXPECT_EQ(changes > 5, c.flees) << c.what << ": " << changes << " new destinations";
    }
}

// Graph files: the shipped ones load cleanly; a broken one is refused with the reason, a bad
// setting is reported and replaced by its default.
TEST_F(UnitsTest, BehaviourGraphFilesAreCheckedWhenTheyAreRead) {
    for (const char* file : {"alternative/behaviours/seeker.json", "alternative/behaviours/hider.json"}) {
        std::vector<std::string> errors;
        // Settings problems go to the log and not into `errors`, so a shipped file must be clean
        // in both places.
        const int problems = hideout::Log::ProblemCount();
        auto graph = BehaviourGraph::Load(W().ContentPath(file), file, errors);
        ASSERT_TRUE(graph) << file;
        EXPECT_TRUE(errors.empty()) << file;
        EXPECT_EQ(hideout::Log::ProblemCount(), problems) << file << " loads without a warning";
        for (const auto& state : graph->Layers()[0].states)
            EXPECT_EQ(state.behaviours.size(), 1u) << file << ": " << state.name << " carries one node";
    }
    TempDir dir;
    struct Case {
        const char* what;
        const char* text;  // null: no file
        const char* error;
    };
    // These are faults that leave nothing to run, so Load returns null with a single error. The
    // second argument of Load is the name used in the message, which is why the texts say g.json
    // whatever the real path is.
    const Case cases[] = {
        {"no file", nullptr, "g.json: file: cannot be read"},
        {"not a controller", "[1, 2]", "g.json: layers: expected an animator controller"},
        {"no node", R"({"layers": [{"states": [{"name": "A"}]}]})", "g.json: layers: no state holds a node"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(Str(c.what, ".json"));
        // For the null text no file is created, so Load meets a path that doesn't exist. Otherwise
        // the temporary stream closes the file before it is read.
        if (c.text) std::ofstream(path) << c.text;
        std::vector<std::string> errors;
        EXPECT_FALSE(BehaviourGraph::Load(path, "g.json", errors)) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << c.what << ": " << errors[0];
    }
    const int problems = hideout::Log::ProblemCount();
    // Both nodes can still run on defaults, so the graph loads and `errors` stays empty. The state
    // also has no transition, which is reported but not refused.
    std::ofstream(dir.File("bad.json")) << R"({"layers": [{"states": [
        {"name": "A", "behaviours": [{"type": "RotateByNode", "angle": "left"}, {"type": "TimeNode", "time": -1, "wait": 2}]}]}]})";
    std::vector<std::string> errors;
    auto graph = BehaviourGraph::Load(dir.File("bad.json"), "bad.json", errors);
    ASSERT_TRUE(graph);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(hideout::Log::ProblemCount(), problems + 4) << "the angle, the time, the unknown setting, no way out";
    // The graph is put on real units, because the defaults are read from the nodes that unit 0
    // actually uses.
    Build(RoomLevel(6, Units()), graph, graph);
    EXPECT_EQ(NodeOf<RotateByNode>(0)->_angle, 90.0f) << "the default";
    EXPECT_EQ(NodeOf<TimeNode>(0)->_time, 1.0f) << "the default";
}

}  // namespace
}  // namespace hideout::test
