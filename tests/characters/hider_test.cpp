// Hider states, callbacks, the rescue check, the ground probe and visibility to the seeker.
#include "character_fixture.h"
#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"
#include "game/characters/cage_effect.h"

namespace hideout::test {
namespace {

// Puts hiders into a simulated world, catches and frees them, and compares their state, cage,
// callbacks and layers with what is expected. Much of it depends on time: the caption counts
// seconds, the rescue test shares a list gathered once a frame, and the ground probe counts
// physics steps. The number and order of steps in a test is therefore part of what it checks.
// Rescue tests count releases through the callback of the freed hider, so a state change without a
// proper release does not pass as a rescue.
class HiderTests : public CharacterWorld {};

TEST_F(HiderTests, CaughtAndReleasedRaiseTheirCallbacksOnceInAttachOrder) {
    Hider* rescuer = AddHider(vec3(5, 0, 0));
    Hider* hider = AddHider(vec3(0.0f));
    std::vector<std::string> calls;
    hider->OnGetCaught.Add([&](Hider* h) { calls.push_back(h == hider ? "caught:first" : "caught:wrong"); });
    hider->OnGetCaught.Add([&](Hider*) { calls.push_back("caught:second"); });
    // Raised on the freed hider, but the first argument is the rescuer and the second the one set
    // free.
    hider->OnGetReleased.Add([&](Hider* subject, Hider* freed) {
        calls.push_back(subject == rescuer && freed == hider ? "released" : "released:wrong order");
    });

    hider->GetCaught();
    EXPECT_EQ(hider->state, Hider::State::Caught);
    EXPECT_TRUE(hider->cageEffect->cageMeshObject->ActiveSelf()) << "the cage shows on a caught hider";
    hider->GetReleased(rescuer);
    EXPECT_EQ(hider->state, Hider::State::Idle);
    EXPECT_FALSE(hider->cageEffect->cageMeshObject->ActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"caught:first", "caught:second", "released"}));
}

TEST_F(HiderTests, CaptionPlaysThreeSecondsAfterTheCageUnlessFreedFirst) {
    Hider* a = AddHider(vec3(0.0f));
    Hider* b = AddHider(vec3(5, 0, 0));
    a->GetCaught();
    b->GetCaught();
    ParticleSystem* captionA = a->cageEffect->particleText.Get();
    ParticleSystem* captionB = b->cageEffect->particleText.Get();
    // The caption's object is active as soon as the cage closes. Playing starts later, so the two
    // are checked separately.
    EXPECT_TRUE(captionA->GetGameObject()->ActiveSelf());
    StepSeconds(2.0);
    b->GetReleased(a);
    EXPECT_FALSE(captionA->IsPlaying());
    // Brings the total to 3.5 s. Hider a passes the 3 second mark still caught, while b was freed
    // at 2 s and must stay silent past it.
    StepSeconds(1.5);
    EXPECT_TRUE(captionA->IsPlaying());
    EXPECT_FALSE(captionB->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(captionB->IsPlaying()) << "freed within 3 seconds: no caption";
}

class RescueTests : public CharacterWorld {
protected:
    // Counts releases by `subject` through the freed hiders' callbacks.
    int released_ = 0;
    // Returns a hider that is already caught. The counter is attached to its own event, since that
    // is where a release is raised.
    Hider* Caught(vec3 at) {
        Hider* h = AddHider(at);
        h->OnGetReleased.Add([this](Hider*, Hider*) { ++released_; });
        h->GetCaught();
        return h;
    }
};

TEST_F(RescueTests, OneFreeHiderFreesEveryCaughtHiderInReachInOneFrame) {
    Hider* rescuer = AddHider(vec3(0.0f));
    Hider* a = Caught(vec3(0.2f, 0, 0));
    Hider* b = Caught(vec3(0, 0, 0.25f));
    // The limit itself does not count: 0.2 and 0.25 are in reach, 0.3 is not. The freed hiders
    // cannot pass the rescue on either, being 0.5 and about 0.39 away from this one.
    Hider* far = Caught(vec3(-0.3f, 0, 0));  // exactly at the rescue distance, far from the others
    // Starting a caught hider must leave it caught, or the two releases counted below would not
    // happen.
    for (auto& h : roster_->hiders) h->StartGame();
    StepFrames(1);
    EXPECT_EQ(a->state, Hider::State::Idle);
    EXPECT_EQ(b->state, Hider::State::Idle);
    EXPECT_EQ(far->state, Hider::State::Caught);
    EXPECT_EQ(released_, 2);
    EXPECT_TRUE(rescuer->particleRewardRescue->IsPlaying());
}

// The rescue test looks at a list of the caught gathered once a frame: a hider caught after that,
// in the same frame, must still be seen, and one freed must not be freed again.
TEST_F(RescueTests, ACatchLaterInTheFrameIsSeenByTheNextRescueTest) {
    // Stands 5 units away, so its own rescue test can fill the shared list without freeing the
    // victim.
    Hider* first = AddHider(vec3(5.0f, 0, 0));
    Hider* rescuer = AddHider(vec3(0.0f));
    Hider* victim = AddHider(vec3(0.2f, 0, 0));
    victim->OnGetReleased.Add([this](Hider*, Hider*) { ++released_; });
    for (auto& h : roster_->hiders) h->StartGame();
    // No frame is stepped after this one, so the three rescue tests below all fall into the same
    // frame and share its list.
    StepFrames(1);
    first->CheckRescueHiders();  // gathers this frame's list: nobody is caught
    victim->GetCaught();
    rescuer->CheckRescueHiders();
    EXPECT_EQ(victim->state, Hider::State::Idle);
    // The victim is now Idle, so a second test in the same frame must pass over it. The count
    // would be 2 otherwise.
    rescuer->CheckRescueHiders();
    EXPECT_EQ(released_, 1);
}

TEST_F(RescueTests, NoRescueByCaughtOrNonRescuingHidersNorAfterStop) {
    // Each row breaks a single condition. The pair stands 0.1 apart, well inside the reach of 0.3,
    // so distance cannot be the reason that nobody is freed.
    struct Case {
        const char* what;
        bool rescuerCaught, canRescueOthers, canBeRescued, stopped;
    } cases[] = {
        {"rescuer is caught", true, true, true, false},
        {"rescuer may not rescue", false, false, true, false},
        {"caught hider may not be freed", false, true, false, false},
        {"after StopGame", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hiders of the previous row were destroyed, and AddHider fills this list again for
        // the new row.
        roster_->hiders.clear();
        Hider* rescuer = AddHider(vec3(0.0f));
        Hider* caught = Caught(vec3(0.1f, 0, 0));
        caught->canBeRescued = c.canBeRescued;
        rescuer->canRescueOthers = c.canRescueOthers;
        rescuer->StartGame();
        if (c.rescuerCaught) rescuer->GetCaught();
        if (c.stopped) rescuer->StopGame();
        StepFrames(2);
        EXPECT_EQ(caught->state, Hider::State::Caught);
        W().Destroy(rescuer->GetGameObject());
        W().Destroy(caught->GetGameObject());
    }
    // The counter runs across all rows, so a release in any of them shows up here.
    EXPECT_EQ(released_, 0);
}

TEST_F(HiderTests, GroundProbeRunsEveryFourthPhysicsStep) {
    // The first argument names the layer of the box, and that is how the probe tells land from
    // water.
    AddBox("Floor", vec3(0, -0.2f, 0), vec3(4, 0.2f, 4));
    AddBox("Water", vec3(10, -0.2f, 0), vec3(4, 0.2f, 4));
    Hider* hider = AddHider(vec3(0.0f));
    hider->ToIdleState();
    StepFrames(1);
    // Guards the step count below: the frame just run must not have probed yet.
    ASSERT_FALSE(hider->isOnLand);
    const float step = W().time.fixedDeltaTime;
    W().Step(step);  // physics step 1 probes
    EXPECT_TRUE(hider->isOnLand);
    EXPECT_TRUE(hider->animator->GetCurrentAnimatorStateInfo(0).IsName("walk")) << "landing replays walk";

    hider->GetTransform().SetPosition(vec3(10, 0, 0));
    // The hider is already above water on steps 2 to 4, yet the flag keeps the result of step 1
    // until step 5 probes again.
    for (int i = 2; i <= 4; ++i) {
        W().Step(step);
        EXPECT_TRUE(hider->isOnLand) << "no probe on step " << i;
    }
    W().Step(step);  // step 5
    EXPECT_FALSE(hider->isOnLand);

    hider->GetTransform().SetPosition(vec3(30, 0, 0));  // nothing below
    // Eight steps cover 6 to 13 and so include the probes on steps 9 and 13.
    for (int i = 0; i < 8; ++i) W().Step(step);
    EXPECT_FALSE(hider->isOnLand) << "a ray that finds nothing changes nothing";
}

TEST_F(HiderTests, VisibilityToTheSeekerMovesTheMarkedPartsBetweenLayers) {
    Hider* hider = AddHider(vec3(0.0f));
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(hider->seekerInvisibleObjects.empty());
    const int invisible = W().layers.NameToLayer("Invisible");
    hider->SetVisibleToSeeker(false);
    for (auto& o : hider->seekerInvisibleObjects) EXPECT_EQ(o->Layer(), invisible);
    EXPECT_NE(hider->GetGameObject()->Layer(), invisible) << "only the marked parts move";
    hider->SetVisibleToSeeker(true);
    for (auto& o : hider->seekerInvisibleObjects) EXPECT_EQ(o->Layer(), 0);

    hider->seekerInvisibleObjects.clear();
    hider->SetVisibleToSeeker(false);  // nothing to move, nothing happens

    // The root and the main collider get different layers, so body and trigger can follow
    // different collision rules.
    hider->SetLayerAsPlayer();
    EXPECT_EQ(hider->GetGameObject()->Layer(), W().layers.NameToLayer("Player"));
    EXPECT_EQ(hider->mainCollider->GetGameObject()->Layer(), W().layers.NameToLayer("PlayerTrigger"));
    hider->SetLayerAsAI();
    EXPECT_EQ(hider->GetGameObject()->Layer(), W().layers.NameToLayer("AI"));
    EXPECT_EQ(hider->mainCollider->GetGameObject()->Layer(), W().layers.NameToLayer("AITrigger"));
}

}  // namespace
}  // namespace hideout::test
