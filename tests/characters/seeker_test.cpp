// The seeker's catch and hearing tests.
#include <cmath>

#include "character_fixture.h"
#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"

namespace hideout::test {
namespace {

// Places a seeker and hiders at chosen distances and angles, then asks CanCatch, CheckCatchHiders
// and CanHear for their verdicts. Catching needs a started seeker, since its catch distance is 0
// before StartGame, while hearing is asked without starting it. CanCatch also plays a reward
// particle when it succeeds, so table tests build a fresh seeker for each row and check failures
// before the first success. Objects destroyed between rows are also removed from the roster, which
// AddHider fills again.
class SeekerTests : public CharacterWorld {};

// One row of the catch table. The blocker both decides whether a box is built and names the layer
// it is put on.
struct CatchCase {
    const char* what;
    vec3 hider;
    const char* blocker;  // layer of a box between seeker and hider, or nullptr
    bool caught;
};

TEST_F(SeekerTests, CatchNeedsReachConeAndNoWallOrDoorBetween) {
    // Rows sit close to either side of a limit. Reach is 2.0 and excludes 2.0 itself. The cone
    // ends between cosine 0.69 and 0.71, tried at distance 1.5 so that only the angle matters. In
    // the height row the flat distance is 1, but the full one is sqrt(1.9 x 1.9 + 1) = 2.15 and
    // out of reach.
    const CatchCase cases[] = {
        {"just inside reach, straight ahead", {0, 0, 1.99f}, nullptr, true},
        {"exactly at reach", {0, 0, 2.0f}, nullptr, false},
        {"inside the cone (cosine 0.71)", vec3(std::sqrt(1 - 0.71f * 0.71f), 0, 0.71f) * 1.5f, nullptr, true},
        {"outside the cone (cosine 0.69)", vec3(std::sqrt(1 - 0.69f * 0.69f), 0, 0.69f) * 1.5f, nullptr, false},
        {"behind the seeker", {0, 0, -1.0f}, nullptr, false},
        {"height counts in the distance", {0, 1.9f, 1.0f}, nullptr, false},
        {"behind a wall", {0, 0, 1.8f}, "Wall", false},
        {"behind a door", {0, 0, 1.8f}, "Door", false},
        {"behind a box on another layer", {0, 0, 1.8f}, "Default", true},
    };
    for (const CatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        Seeker* seeker = AddSeeker(vec3(0.0f));
        Hider* hider = AddHider(c.hider);
        // Centred halfway along the line of sight, in front of a hider at 1.8. The row on the
        // Default layer shows that the layer decides, not the mere presence of a box.
        GameObject* box = c.blocker ? AddBox(c.blocker, vec3(0, 0, 1.0f), vec3(2.0f, 2.0f, 0.3f)) : nullptr;
        seeker->StartGame();
        EXPECT_EQ(seeker->CanCatch(hider), c.caught);
        EXPECT_EQ(seeker->particleRewardCatch->IsPlaying(), c.caught) << "the particle plays on success only";
        W().Destroy(seeker->GetGameObject());
        W().Destroy(hider->GetGameObject());
        if (box) W().Destroy(box);
        // Drops the entries of the destroyed hiders, and the frame after it separates this row
        // from the next.
        roster_->hiders.clear();
        StepFrames(1);
    }
}

// A panel to paint on is no wall: a hider standing on one lying on the ground is caught from
// every side, while a wall on the same spot still hides it.
TEST_F(SeekerTests, AHiderStandingOnALyingPaintablePanelIsCaughtFromEverySide) {
    // The panel reaches 1.8 from the centre along one axis and 1.3 along the other. A hider at 1.0
    // is on it from all four sides, and a seeker at 2.5 is off it.
    AddLevel("[[-8, 8], [8, 8], [-8, -8]]",
             R"(, "paintables": [{"at": [0, 0], "size": [3.6, 2.6], "lying": true, "colour": "#3b4a5c"}])");
    const float y = 0.01f;  // in the panel's thickness, as the feet of a hider on it are
    const vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& side : sides) {
        for (bool wall : {false, true}) {
            SCOPED_TRACE(Str("from (", side.x, ", ", side.z, ")", wall ? " with a wall between" : ""));
            const vec3 hiderAt = side * 1.0f + vec3(0, y, 0);  // on the panel
            const vec3 seekerAt = side * 2.5f + vec3(0, y, 0);  // off it, 1.5 away
            // Looks back along the side vector, straight at the hider. With the cone met and 1.5
            // inside the reach of 2, only what lies between them can prevent the catch.
            Seeker* seeker = AddSeeker(seekerAt, -side);
            Hider* hider = AddHider(hiderAt);
            // Stands at 2.0, between the hider at 1.0 and the seeker at 2.5. Its thin side follows
            // the line of sight, so the size depends on the axis.
            GameObject* box =
                wall ? AddBox("Wall", side * 2.0f, side.x != 0 ? vec3(0.2f, 2.0f, 2.0f) : vec3(2.0f, 2.0f, 0.2f))
                     : nullptr;
            seeker->StartGame();
            EXPECT_EQ(seeker->CanCatch(hider), !wall);
            W().Destroy(seeker->GetGameObject());
            W().Destroy(hider->GetGameObject());
            if (box) W().Destroy(box);
            roster_->hiders.clear();
            StepFrames(1);
        }
    }
}

TEST_F(SeekerTests, NothingIsCaughtBeforeStartOrWhenCaughtOrUncatchable) {
    Seeker* seeker = AddSeeker(vec3(0.0f));
    Hider* hider = AddHider(vec3(0, 0, 1.0f));
    EXPECT_FALSE(seeker->CanCatch(hider)) << "catch distance is 0 before StartGame";
    seeker->StartGame();
    hider->canBeCaught = false;
    EXPECT_FALSE(seeker->CanCatch(hider));
    hider->canBeCaught = true;
    // The state is written directly, so no cage or callback is involved and it can simply be set
    // back to Idle below.
    hider->state = Hider::State::Caught;
    EXPECT_FALSE(seeker->CanCatch(hider));
    // Has to come before the last CanCatch, whose success starts this particle.
    EXPECT_FALSE(seeker->particleRewardCatch->IsPlaying());
    hider->state = Hider::State::Idle;
    EXPECT_TRUE(seeker->CanCatch(hider));
}

TEST_F(SeekerTests, CheckCatchHidersCatchesEveryHiderInFrontOnce) {
    Seeker* seeker = AddSeeker(vec3(0.0f));
    // About 1.02 away, and the third hider about 1.51, both nearly straight ahead. The one at 4.0
    // is out of reach.
    Hider* near = AddHider(vec3(0.2f, 0, 1.0f));
    Hider* far = AddHider(vec3(0, 0, 4.0f));
    Hider* other = AddHider(vec3(-0.2f, 0, 1.5f));
    int caught = 0;
    for (Hider* h : {near, far, other}) h->OnGetCaught.Add([&](Hider*) { ++caught; });
    seeker->StartGame();
    seeker->CheckCatchHiders();
    // The second pass meets hiders that are already caught and must not raise their callbacks
    // again, so the count stays at 2.
    seeker->CheckCatchHiders();
    EXPECT_EQ(near->state, Hider::State::Caught);
    EXPECT_EQ(other->state, Hider::State::Caught);
    EXPECT_NE(far->state, Hider::State::Caught);
    EXPECT_EQ(caught, 2);
}

TEST_F(SeekerTests, HearingIsDistanceAndMovementOnly) {
    Seeker* seeker = AddSeeker(vec3(0.0f));
    // Between the seeker and the hider at z = -3, which must be heard all the same.
    AddBox("Wall", vec3(0, 0, -1.0f), vec3(4.0f, 2.0f, 0.3f));
    // Hearing needs the Move state and a distance below 5, with 5.0 itself excluded. Walls, facing
    // and canBeCaught play no part.
    struct Case {
        const char* what;
        vec3 at;
        Hider::State state;
        bool canBeCaught;
        bool heard;
    } cases[] = {
        {"moving behind a wall and behind the seeker", {0, 0, -3.0f}, Hider::State::Move, true, true},
        {"moving and invisible", {3.0f, 0, 0}, Hider::State::Move, false, true},
        {"standing", {0, 0, 1.0f}, Hider::State::Idle, true, false},
        {"caught", {0, 0, 1.0f}, Hider::State::Caught, true, false},
        {"moving at exactly the hearing distance", {0, 0, 5.0f}, Hider::State::Move, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hider* h = AddHider(c.at);
        h->state = c.state;
        h->canBeCaught = c.canBeCaught;
        EXPECT_EQ(seeker->CanHear(h), c.heard);
    }
}

TEST_F(SeekerTests, StatesPlayTheirAnimationFromTheStart) {
    Seeker* seeker = AddSeeker(vec3(0.0f));
    StepFrames(1);
    // Pairs each entry method with the state and animation it must lead to. Look and Hear follow
    // each other and share "idle", so that step shows whether the same animation is restarted.
    struct Case {
        void (Seeker::*enter)();
        Seeker::State state;
        const char* animation;
    } cases[] = {
        {&Seeker::ToSeekState, Seeker::State::Seek, "walk"}, {&Seeker::ToLookState, Seeker::State::Look, "idle"},
        {&Seeker::ToHearState, Seeker::State::Hear, "idle"}, {&Seeker::ToWinState, Seeker::State::Win, "celebrate"},
        {&Seeker::ToLoseState, Seeker::State::Lose, "idle"}, {&Seeker::ToStartState, Seeker::State::Start, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        // Lets the previous animation run for about 0.17 s, so one that merely continued would be
        // past the limit checked below.
        StepFrames(10);
        (seeker->*c.enter)();
        StepFrames(1);
        EXPECT_EQ(seeker->state, c.state);
        const AnimatorStateInfo info = seeker->animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(c.animation));
        // Normalized time multiplied by length is seconds played. A restart followed by one frame
        // of 1/60 s gives about 0.017, under the limit of 0.05.
        EXPECT_LT(info.normalizedTime * info.length, 0.05f) << "played from its start";
    }
}

}  // namespace
}  // namespace hideout::test
