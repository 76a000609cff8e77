// The level's pieces and rules while a level play lasts: swinging doors, the camera rig, cages on
// caught units, coins, the noises the seeker hears, and rescues.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/alternative/level/cages_manager.h"
#include "game/alternative/level/camera_follower.h"
#include "game/alternative/level/coin_view.h"
#include "game/alternative/level/coins_manager.h"
#include "game/alternative/level/door_view.h"
#include "game/alternative/level/hear_steps_manager.h"
#include "game/alternative/level/rescue_units_manager.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/player_controller.h"
#include "level_fixture.h"
#include "support/trace_capture.h"

namespace hideout::test {
namespace {

using namespace alt;

// The units away from the middle of the room, where the tests put the ones they use.
std::vector<vec3> Corners() {
    return {{-5, -5, 0}, {5, -5, 0}, {-5, 5, 0}, {5, 5, 0}, {-5, 0, 0}, {5, 0, 0}, {0, -5, 0}};
}

class LevelRulesTest : public LevelFixture {
protected:
    // Puts unit `i` at a ground point (its agent, when it has one, is told too).
    void Place(size_t i, vec2 at) {
        Unit(i)->SetPosition(at);
        if (NavMeshAgent* agent = Unit(i)->meshAgent.Get(); agent && agent->Enabled())
            agent->Warp(vec3(at.x, 0.0f, at.y));
    }
    // Noises the game manager raises, by where they were.
    std::vector<vec3> noises;
    void ListenToNoises() {
        manager->UNIT_SOUND().Add(Callback<vec3>(this, [this](vec3 p) { noises.push_back(p); }));
    }
    const std::shared_ptr<AnimatorController> wait = OneNode(R"({"type": "TimeNode", "time": 1000})");
};

// A door in a gap of a wall across the room, its hinge at x = -0.8 and its leaf along +x.
const char* kDoor = R"(, "doors": [{"from": [-0.8, 0], "to": [0.8, 0], "angleOffset": 60, "speedFading": 0.9}])";
const char* kDoorWalls = R"(, {"from": [-6, 0], "to": [-0.8, 0]}, {"from": [0.8, 0], "to": [6, 0]})";

TEST_F(LevelRulesTest, ADoorSwingsAwayFromWhoeverPushesItHoldsWhileTheyStayAndSwingsBack) {
    Build(RoomLevel(6, Corners(), kDoorWalls, 30, kDoor), wait, wait);
    DoorView* door = level->doors[0].Get();
    TraceCapture trace;
    std::vector<Collider*> pushes;
    door->COLLISION().Add(Callback<Collider*>(this, [&](Collider* c) { pushes.push_back(c); }));
    auto tipZ = [door] {
        vec3 start, end;
        door->Line(start, end);
        return end.z;
    };
    StepFrames(2);
    EXPECT_NEAR(tipZ(), 0.0f, 1e-4f) << "closed";

    struct Case {
        const char* what;
        float z;        // where the unit stands across the line
        float tipSide;  // where the leaf's tip goes
    };
    for (const Case& c : {Case{"pushed from the south", -0.2f, 1.0f}, Case{"pushed from the north", 0.2f, -1.0f}}) {
        pushes.clear();
        Place(2, vec2(0.4f, c.z));
        StepSeconds(0.02);
        ASSERT_FALSE(pushes.empty()) << c.what;
        EXPECT_EQ(pushes[0], Unit(2)->_capsuleCollider.Get()) << c.what << ": the pusher's body";
        EXPECT_GT(tipZ() * c.tipSide, 0.3f) << c.what << ": the leaf swings away from the unit";
        // Off the line but near the hinge: the door holds.
        Place(2, vec2(0.6f, c.z * 6.0f));
        const float held = tipZ();
        StepSeconds(0.2);
        EXPECT_NEAR(tipZ(), held, 1e-4f) << c.what << ": held while the unit stays near";
        // Gone: the door swings back, its amplitude fading by 0.9 a step.
        Place(2, vec2(4.0f, c.z * 15.0f));
        StepSeconds(0.02);
        const float amplitude = std::abs(door->Speed());
        StepSeconds(0.2);  // ten physics steps
        EXPECT_NEAR(std::abs(door->Speed()) / amplitude, std::pow(0.9f, 10.0f), 0.02f) << c.what;
        StepSeconds(3.0);
        EXPECT_NEAR(tipZ(), 0.0f, 0.02f) << c.what << ": back at rest";
    }
    EXPECT_EQ(trace.Count("alt_door"), 2) << "one line a push, not one a physics step";
}

TEST_F(LevelRulesTest, TheCameraFollowsItsTargetWithinItsRadiusAndZoomsByTween) {
    Build(RoomLevel(6, Corners()));
    GameObject* cameraObject = Create("Camera");
    cameraObject->GetTransform().SetPosition(vec3(0.0f, 10.0f, -5.0f));
    auto* camera = cameraObject->AddComponent<Camera>();
    auto* follower = cameraObject->AddComponent<CameraFollower>();
    follower->lerpFactor = 0.5f;
    follower->Radius = 12.0f;
    follower->ZoomDuration = 1.0f;

    follower->SetTarget(Unit(3)->GetGameObject());  // at (5, 5)
    EXPECT_TRUE(follower->Enabled());
    EXPECT_NEAR(glm::distance(cameraObject->GetTransform().Position(), vec3(5.0f, 10.0f, 0.0f)), 0.0f, 0.01f)
        << "the target plus the offset";
    Place(3, vec2(-3.0f, 2.0f));
    StepFrames(30);
    EXPECT_NEAR(glm::distance(cameraObject->GetTransform().Position(), vec3(-3.0f, 10.0f, -3.0f)), 0.0f, 0.01f);
    // The point to follow lies 16.6 from the origin; each frame pulls the camera back towards the
    // radius of 12 as well, so it settles between the two, far short of the point.
    Place(3, vec2(-5.0f, -5.0f));
    StepFrames(60);
    const vec3 held = cameraObject->GetTransform().Position();
    EXPECT_LT(glm::length(held), 14.0f);
    EXPECT_GT(glm::distance(held, vec3(-5.0f, 10.0f, -10.0f)), 1.5f);

    follower->SetTarget(nullptr);
    EXPECT_FALSE(follower->Enabled());
    const vec3 stopped = cameraObject->GetTransform().Position();
    Place(3, vec2(2.0f, 2.0f));
    StepFrames(10);
    EXPECT_EQ(cameraObject->GetTransform().Position(), stopped) << "no target, no following";
    follower->ResetToDefaultPosition();
    EXPECT_EQ(cameraObject->GetTransform().Position(), vec3(0.0f, 10.0f, -5.0f));

    camera->fieldOfView = 60.0f;
    follower->ZoomTo(30.0f, 0.0f);
    EXPECT_EQ(camera->fieldOfView, 30.0f) << "a duration of 0 zooms at once";
    follower->ZoomTo(90.0f, 2.0f);
    StepSeconds(1.0);
    EXPECT_GT(camera->fieldOfView, 30.0f);
    EXPECT_LT(camera->fieldOfView, 90.0f);
    follower->ZoomTo(50.0f, 0.0f);  // ends the tween in progress
    StepSeconds(1.5);
    EXPECT_EQ(camera->fieldOfView, 50.0f);
}

// Two units reaching one coin in the same frame both take its value; the coin goes once.
TEST_F(LevelRulesTest, EveryUnitOnACoinInThatFrameTakesItAndAHiderMakesANoise) {
    Build(RoomLevel(6, Corners(), "", 30, R"(, "coins": [{"at": [1, 1], "value": 3}, {"at": [-2, 2]}])"));
    Unit(2)->SetIsVictim(true);
    Unit(0)->SetIsVictim(false);
    ListenToNoises();
    TraceCapture trace;
    std::vector<std::pair<UnitView*, int>> credits;
    manager->COINS_COLLECTED().Add(
        Callback<UnitView*, int>(this, [&](UnitView* u, int v) { credits.emplace_back(u, v); }));
    auto coins = Attach(std::make_shared<CoinsManager>(), level);
    StepFrames(2);
    EXPECT_TRUE(credits.empty());
    Place(0, vec2(1.3f, 1.0f));
    Place(2, vec2(0.7f, 1.2f));
    StepFrames(1);
    ASSERT_EQ(credits.size(), 2u);
    for (const auto& [unit, value] : credits) EXPECT_EQ(value, 3);
    EXPECT_NE(credits[0].first, credits[1].first);
    EXPECT_TRUE(level->coins[0]->IsCollected());
    EXPECT_FALSE(level->coins[1]->IsCollected());
    ASSERT_EQ(noises.size(), 1u) << "the hider's pickup is heard, the seeker's not";
    EXPECT_NEAR(noises[0].x, 1.0f, 1e-4f);
    EXPECT_EQ(trace.Count("alt_coin"), 2);
    EXPECT_EQ(gameView->sparksEffectPool->CountInstances(), 1) << "one burst for the coin";
    StepFrames(5);
    EXPECT_EQ(credits.size(), 2u) << "a coin is taken once";
    StepSeconds(1.5);
    EXPECT_EQ(coins->RunningEffects(), 0u);
    EXPECT_EQ(gameView->sparksEffectPool->CountInstances(), 0) << "the burst went back to its pool";
    EXPECT_NEAR(level->coins[0]->GetTransform().LocalScale().x, 0.0f, 1e-4f) << "shaken, then shrunk away";
    // A pool whose copies have no burst in them gives none: the coin is taken all the same.
    gameView->sparksEffectPool = gameView->cagesPool;
    Place(2, vec2(-2.0f, 2.0f));
    StepFrames(1);
    EXPECT_TRUE(level->coins[1]->IsCollected());
    EXPECT_EQ(credits.size(), 3u);
    EXPECT_EQ(coins->RunningEffects(), 0u);
    EXPECT_EQ(gameView->cagesPool->CountInstances(), 0) << "the copy without a burst went back";
    coins->Unmediate();
}

// The seeker hears a hider that starts to walk (once, until it stops and starts again) and a
// hider that pushes a door; it hears neither of its own. Footstep marks show in a seek play.
TEST_F(LevelRulesTest, NoisesComeFromHidersStartingToWalkAndPushingDoors) {
    for (bool seekPlay : {false, true}) {
        TearDown();
        SetUp();
        Build(RoomLevel(6, Corners(), kDoorWalls, 30, kDoor), wait, wait);
        noises.clear();
        ListenToNoises();
        auto steps = Attach(std::make_shared<HearStepsManager>(seekPlay), level);
        Unit(2)->SetIsVictim(true);
        Unit(2)->Walk();
        StepFrames(2);
        EXPECT_TRUE(noises.empty()) << "nothing is heard before there is a player";
        Unit(2)->Idle();
        manager->CreatePlayer(Unit(1), !seekPlay);
        StepFrames(1);
        Unit(2)->Walk();
        StepFrames(5);
        EXPECT_EQ(noises.size(), 1u) << "one noise when it starts walking";
        EXPECT_NEAR(noises.back().x, -5.0f, 1e-4f);
        Unit(2)->Idle();
        StepFrames(1);
        Unit(2)->Walk();
        StepFrames(1);
        EXPECT_EQ(noises.size(), 2u) << "and another after it stopped";
        Unit(0)->Walk();  // not a hider
        StepFrames(1);
        EXPECT_EQ(noises.size(), 2u);
        EXPECT_EQ(gameView->stepsEffectPool->CountInstances(), seekPlay ? 3 : 0)
            << "marks where units but the player start to walk, in a seek play only";

        Place(0, vec2(0.4f, -0.2f));  // the seeker pushes the door
        StepSeconds(0.04);
        EXPECT_EQ(noises.size(), 2u) << "a seeker's push is not heard";
        Place(0, vec2(4.0f, -4.0f));
        StepSeconds(2.0);
        Place(2, vec2(0.4f, 0.2f));  // a hider does
        StepSeconds(0.02);
        ASSERT_EQ(noises.size(), 3u);
        EXPECT_NEAR(noises.back().z, 0.2f, 1e-4f) << "at the hider";
        steps->Unmediate();
        EXPECT_EQ(gameView->stepsEffectPool->CountInstances(), 0);
    }
}

// A living hider touching a caught unit frees it, but not within the reload time of its last
// rescue (nor before the game clock reaches it); the rescuer is paid and the rescue heard. The
// player's own unit is never freed, and such a touch pays nothing. Each caught unit wears a cage.
TEST_F(LevelRulesTest, RescuesKeepTheirReloadTimePayTheRescuerAndMoveTheCages) {
    Build(RoomLevel(6, Corners()), wait, wait);
    ListenToNoises();
    auto cages = Attach(std::make_shared<CagesManager>(), gameView);
    auto rescues = Attach(std::make_shared<RescueUnitsManager>(), level);
    std::vector<std::pair<UnitView*, int>> credits;
    manager->COINS_COLLECTED().Add(
        Callback<UnitView*, int>(this, [&](UnitView* u, int v) { credits.emplace_back(u, v); }));
    int rescued = 0;
    manager->UNIT_RESCUED().Add(Callback<UnitView*>(this, [&](UnitView*) { ++rescued; }));
    manager->CreatePlayer(Unit(1), true);
    for (size_t i : {2, 3}) manager->CreateEnemy(Unit(i), true);
    ComponentPoolFactory* pool = gameView->cagesPool.Get();

    ASSERT_TRUE(manager->Kill(Unit(3)));
    Transform* cage = cages->CageOf(Unit(3));
    ASSERT_TRUE(cage);
    EXPECT_EQ(cage->Parent(), &Unit(3)->GetTransform()) << "the cage is the caught unit's child";
    EXPECT_EQ(cage->LocalPosition(), vec3(0.0f));
    Place(2, Unit(3)->Position());
    StepSeconds(2.4);
    EXPECT_EQ(rescued, 0) << "at 2.5 s the clock has not reached the reload time";
    StepSeconds(0.7);
    ASSERT_EQ(rescued, 1) << "at 3.1 s it has";
    const double freedAt = Clock();
    EXPECT_FALSE(Unit(3)->IsDied());
    EXPECT_TRUE(Unit(3)->IsVictim());
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0], std::make_pair(Unit(2), 10)) << "the rescuer earns the rescue reward";
    ASSERT_EQ(noises.size(), 1u) << "the rescue is heard";
    EXPECT_EQ(cages->CageOf(Unit(3)), nullptr);
    EXPECT_EQ(pool->CountInstances(), 0) << "the cage went back";
    EXPECT_FALSE(cage->GetGameObject()->ActiveSelf());

    // Freed, walked on and caught again: the cage goes where the unit is now.
    Place(3, vec2(2.0f, -1.0f));
    Place(2, vec2(2.0f, -1.0f));
    ASSERT_TRUE(manager->Kill(Unit(3)));
    Transform* again = cages->CageOf(Unit(3));
    ASSERT_TRUE(again);
    EXPECT_NEAR(glm::distance(again->Position(), Unit(3)->GetTransform().Position()), 0.0f, 1e-4f);
    StepSeconds(1.0);
    EXPECT_EQ(rescued, 1) << "within the reload time of its last rescue";
    while (Clock() - freedAt < 3.0) StepFrames(1);
    StepFrames(2);
    EXPECT_EQ(rescued, 2);

    // A victim's collider that is no unit's touches a caught unit: nobody frees it.
    ASSERT_TRUE(manager->Kill(Unit(3)));
    Place(2, vec2(-3.0f, -3.0f));
    GameObject* stray = Create("Stray");
    stray->SetLayer(AltLayer::Victim);
    stray->GetTransform().SetPosition(Unit(3)->GetTransform().Position() + vec3(0.0f, 0.2f, 0.0f));
    stray->AddComponent<BoxCollider>()->size = vec3(0.3f);
    StepSeconds(3.5);
    EXPECT_EQ(rescued, 2);
    EXPECT_TRUE(Unit(3)->IsDied());
    W().Destroy(stray);

    // The player's own unit: refused, unpaid, unheard.
    credits.clear();
    noises.clear();
    ASSERT_TRUE(manager->Kill(Unit(1)));
    Place(2, Unit(1)->Position());
    StepSeconds(4.0);
    EXPECT_EQ(rescued, 2);
    EXPECT_TRUE(Unit(1)->IsDied());
    EXPECT_TRUE(credits.empty());
    EXPECT_TRUE(noises.empty());

    rescues->Unmediate();
    EXPECT_EQ(pool->CountInstances(), 2) << "units 1 and 3 wear cages";
    cages->Unmediate();
    EXPECT_EQ(pool->CountInstances(), 0) << "the play's end takes every cage back";
    EXPECT_EQ(pool->CountWaiting(), 2);
}

}  // namespace
}  // namespace hideout::test
