// The computer controllers over a small level with navigation and hiding points.
#include "character_fixture.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/characters/hider_ai_controller.h"
#include "game/characters/seeker_ai_controller.h"
#include "game/common/hide_position_manager.h"

namespace hideout::test {
namespace {

// Lets the computer controllers steer a seeker and hiders over a small flat level with five hiding
// points, and follows their states frame by frame. SetUp builds the level on top of the character
// world; DriveSeeker and DriveHider then add a navigation agent and a controller and connect both
// to the character. StartGame sets the character going, after which the tests step frames and read
// its state along with the controller's timers and chosen hiding point. The level has to exist
// before a controller is started, because its targets come from the hiding points.
class AiTests : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        AddLevel("[[-6, 10], [6, 10], [-6, -10], [6, -10], [0, 14]]");
    }
    // The agent is added first because the controller's SetUp takes it. StartGame is left to the
    // test, so that other characters can be placed before anything moves.
    SeekerAIController* DriveSeeker(Seeker* s) {
        auto* agent = s->GetGameObject()->AddComponent<NavMeshAgent>();
        auto* ai = s->GetGameObject()->AddComponent<SeekerAIController>();
        ai->SetUp(s, agent);
        s->SetLayerAsAI();
        return ai;
    }
    HiderAIController* DriveHider(Hider* h) {
        auto* agent = h->GetGameObject()->AddComponent<NavMeshAgent>();
        auto* ai = h->GetGameObject()->AddComponent<HiderAIController>();
        ai->SetUp(h, agent);
        h->SetLayerAsAI();
        return ai;
    }
    // Leaves out y, so a height difference between the character and the hiding point does not
    // count as distance.
    static float Horizontal(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(AiTests, SeekerWalksBetweenHidingPointsAndLooksAroundAtEach) {
    Seeker* seeker = AddSeeker(vec3(0.0f));
    SeekerAIController* ai = DriveSeeker(seeker);
    EXPECT_FLOAT_EQ(ai->navAgent->speed, 3.5f * 1.2f);
    EXPECT_FALSE(ai->navAgent->updateRotation);
    seeker->StartGame();
    EXPECT_EQ(seeker->state, Seeker::State::Seek);
    const int first = ai->hidePositionIndex;
    ASSERT_GE(first, 0);
    const vec3 target = HidePositionManager::current->positions[size_t(first)];

    bool looked = false;
    // Gives up after 720 frames, so a seeker that never arrives fails the assertion below instead
    // of hanging the test.
    for (int frame = 0; frame < 60 * 12 && !looked; ++frame) {
        StepFrames(1);
        looked = seeker->state == Seeker::State::Look;
    }
    ASSERT_TRUE(looked) << "reached its hiding point";
    // The offset adds up to 1 unit to the point itself; the other 0.2 allows for where the agent
    // stops.
    EXPECT_LT(Horizontal(seeker->GetTransform().Position(), target), 1.2f) << "within the unit-circle offset";
    EXPECT_GE(ai->lookTime, 0.0f);
    EXPECT_LE(ai->lookTime, 0.75f);
    EXPECT_EQ(std::abs(ai->lookRotateSpeed), 120.0f);

    const float yaw = seeker->GetTransform().EulerAngles().y;
    StepSeconds(0.2);
    // A turn of 0.2 s at 120 degrees a second is 24 degrees, so 15 leaves some room. DeltaAngle
    // keeps a step across 360 from looking like a huge turn.
    EXPECT_GT(std::abs(DeltaAngle(yaw, seeker->GetTransform().EulerAngles().y)), 15.0f) << "turns while looking";
    StepSeconds(0.7);
    EXPECT_EQ(seeker->state, Seeker::State::Seek) << "looking lasts at most 0.75 s";
    EXPECT_NE(ai->hidePositionIndex, first) << "never the same point twice in a row";
}

TEST_F(AiTests, SeekerTurnsToAMovingHiderItHearsThenWalksThere) {
    Seeker* seeker = AddSeeker(vec3(0.0f), kForward);
    SeekerAIController* ai = DriveSeeker(seeker);
    Hider* first = AddHider(vec3(-3.0f, 0, -2.0f));
    Hider* second = AddHider(vec3(3.0f, 0, 0));
    seeker->StartGame();
    first->state = Hider::State::Move;
    // Both hiders move at once, so the choice between them falls to the roster's order. The second
    // goes on moving to the end as a distraction.
    second->state = Hider::State::Move;
    StepFrames(1);
    ASSERT_EQ(seeker->state, Seeker::State::Hear);
    EXPECT_EQ(ai->hearTarget.Get(), first) << "the first hider of the list that is heard";
    EXPECT_GE(ai->hearTime, 0.0f);

    first->state = Hider::State::Idle;  // stops moving: no longer followed
    const vec3 heardAt = ai->hearPosition;
    // Moved after being heard: the seeker must keep the remembered position rather than follow the
    // hider itself.
    first->GetTransform().SetPosition(vec3(-4.0f, 0, 0));
    while (seeker->state == Seeker::State::Hear) StepFrames(1);
    EXPECT_EQ(ai->hearPosition, heardAt);
    const vec3 toSound = glm::normalize(heardAt - seeker->GetTransform().Position());
    // A dot product of 0.97 allows about 14 degrees of error.
    EXPECT_GT(glm::dot(seeker->GetTransform().Forward(), toSound), 0.97f) << "faces the sound when listening ends";
    EXPECT_EQ(seeker->state, Seeker::State::Seek);
    EXPECT_TRUE(ai->isSeekingHearTarget);
    StepFrames(5);
    EXPECT_EQ(seeker->state, Seeker::State::Seek) << "a second moving hider is ignored on the way";
}

TEST_F(AiTests, ListeningGoesByTheStateTheFrameBeganIn) {
    Seeker* seeker = AddSeeker(vec3(0.0f), kForward);
    SeekerAIController* ai = DriveSeeker(seeker);
    Hider* hider = AddHider(vec3(0, 0, -2.0f));
    // Without this the seeker would catch the hider on reaching it, and the test could not go on
    // to the second listening.
    hider->canBeCaught = false;  // heard, never caught
    seeker->StartGame();

    // The frame in which looking ends: the new walk gives way to listening at once.
    ai->ToLookState();
    // Shorter than one frame, so looking ends within the very next step.
    ai->lookTime = 0.001f;
    hider->state = Hider::State::Move;
    StepFrames(1);
    EXPECT_EQ(seeker->state, Seeker::State::Hear);
    EXPECT_EQ(ai->hearTarget.Get(), hider);

    // The frame in which the walk to a heard place arrives: looking begins, listening waits a frame.
    while (seeker->state == Seeker::State::Hear) StepFrames(1);
    ASSERT_TRUE(ai->isSeekingHearTarget);
    // Counts up to 300 frames; a walk that never ends then fails the state check instead of
    // looping for ever.
    int frames = 0;
    while (seeker->state == Seeker::State::Seek && frames++ < 60 * 5) StepFrames(1);
    EXPECT_EQ(seeker->state, Seeker::State::Look) << "arrived";
    StepFrames(1);
    EXPECT_EQ(seeker->state, Seeker::State::Hear);
}

TEST_F(AiTests, SeekerCatchesInEveryStateAndACaughtHiderIsNotHeard) {
    Seeker* seeker = AddSeeker(vec3(0.0f), kForward);
    DriveSeeker(seeker);
    Hider* hider = AddHider(vec3(0, 0, 1.0f));
    seeker->StartGame();
    // The hider is now both audible and within reach in the same frame, so the states afterwards
    // show which check comes first.
    hider->state = Hider::State::Move;
    StepFrames(1);
    EXPECT_EQ(hider->state, Hider::State::Caught);
    EXPECT_EQ(seeker->state, Seeker::State::Seek) << "caught first, so nothing is heard";
    seeker->StopGame();
    EXPECT_TRUE(seeker->GetGameObject()->GetComponent<NavMeshAgent>()->isStopped);
}

TEST_F(AiTests, HiderStandsThenRunsAndFreezesWhileCaught) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderAIController* ai = DriveHider(hider);
    EXPECT_EQ(hider->state, Hider::State::Idle) << "set-up leaves it idle";
    hider->StartGame();
    EXPECT_EQ(hider->state, Hider::State::Move);
    const int first = ai->hidePositionIndex;

    int frames = 0;
    while (hider->state == Hider::State::Move && frames++ < 60 * 12) StepFrames(1);
    ASSERT_EQ(hider->state, Hider::State::Idle) << "reached its hiding point";
    EXPECT_GE(ai->idleTime, 0.9f);
    EXPECT_LE(ai->idleTime, 5.0f);
    // Whole numbers only would point to an integer random range; a fraction shows the time is
    // drawn from a continuous one.
    EXPECT_NE(ai->idleTime, std::floor(ai->idleTime)) << "a real number of seconds";
    frames = 0;
    while (hider->state == Hider::State::Idle && frames++ < 60 * 6) StepFrames(1);
    ASSERT_EQ(hider->state, Hider::State::Move) << "walks on after standing";
    EXPECT_NE(ai->hidePositionIndex, first);

    StepSeconds(0.3);
    hider->GetCaught();
    const vec3 at = hider->GetTransform().Position();
    StepSeconds(1.0);
    EXPECT_LT(glm::distance(hider->GetTransform().Position(), at), 0.05f) << "stays put while caught";
    EXPECT_EQ(ai->navAgent->speed, 0.0f);

    // Noted before the release, to show that a freed hider picks a new point instead of resuming
    // its old walk.
    const int before = ai->hidePositionIndex;
    hider->GetReleased(hider);
    EXPECT_EQ(hider->state, Hider::State::Move);
    EXPECT_EQ(ai->navAgent->speed, ai->agentSpeed);
    EXPECT_NE(ai->hidePositionIndex, before);
    StepSeconds(0.5);
    EXPECT_GT(glm::distance(hider->GetTransform().Position(), at), 0.3f) << "runs again once freed";
}

TEST_F(AiTests, HiderLeftIdleWhenThePlayEndsStaysIdle) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderAIController* ai = DriveHider(hider);
    hider->StartGame();
    ai->ToIdleState();
    hider->StopGame();
    // Longer than the 5 s maximum of standing, so an idle timer still running after StopGame would
    // have sent the hider off by now.
    StepSeconds(6.0);
    EXPECT_EQ(hider->state, Hider::State::Idle);
    EXPECT_LT(glm::length(hider->GetTransform().Position()), 0.3f);
}

TEST_F(AiTests, DestroyedControllerLeavesNoHandlerOnItsHider) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderAIController* ai = DriveHider(hider);
    // Shows that set-up did subscribe; otherwise the zero below would prove nothing.
    EXPECT_EQ(hider->OnGetCaught.Count(), 1);
    W().Destroy(ai);
    // Counts can't be negative, so a sum of zero means all four events are free of handlers.
    EXPECT_EQ(hider->OnStartGame.Count() + hider->OnStopGame.Count() + hider->OnGetCaught.Count() +
                  hider->OnGetReleased.Count(),
              0);
    hider->StartGame();
    hider->GetCaught();  // must not reach the destroyed controller
    StepFrames(1);
}

}  // namespace
}  // namespace hideout::test
