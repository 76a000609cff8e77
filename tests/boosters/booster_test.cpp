// Boosters: pickups, their effects in order, and their undoing at their ends and at a level clear.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../characters/character_fixture.h"
#include "engine/animation/animator.h"
#include "engine/core/trace.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "game/boosters/ignore_wall.h"
#include "game/boosters/invisibility.h"
#include "game/boosters/item_booster.h"
#include "game/boosters/speed_booster.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker_player_controller.h"
#include "game/characters/speed_boost_effect.h"
#include "support/trace_capture.h"

namespace hideout::test {
namespace {

// Runs the three booster kinds on characters in a simulated world and checks what they change,
// when they let go and what they write to the trace. The fixture makes a bare hider the steered
// one, lays out pickups, and takes snapshots of material, catchability, speed, trails and
// collision pairs. A test starts a booster through ApplyTo or by setting a character down on a
// pickup, advances the world's time, and compares with the state from before. The snapshot must
// therefore be taken before the start, and old trace lines cleared before new ones are compared.
class BoosterTests : public CharacterWorld {
protected:
    HiderPlayerController* Player(Hider* h) {
        auto* cc = h->GetGameObject()->AddComponent<CharacterController>();
        auto* c = h->GetGameObject()->AddComponent<HiderPlayerController>();
        c->SetUp(h, cc);
        h->isPlayer = true;
        h->SetLayerAsPlayer();
        return c;
    }
    // The collider and the visual are handed over after the component is added, so nothing here
    // may step the world in between. The collider's radius is left at its default, which is why
    // the tests set a character down exactly on the pickup's position.
    ItemBooster* AddPickup(BoosterKind type, vec3 at) {
        GameObject* o = Create("Booster");
        o->GetTransform().SetPosition(at);
        auto* s = o->AddComponent<SphereCollider>();
        s->isTrigger = true;
        GameObject* visual = Create("Visual", &o->GetTransform());
        auto* b = o->AddComponent<ItemBooster>();
        b->type = type;
        b->collider = s;
        b->visual = visual;
        return b;
    }
    // Teleports, then advances one fixed step so the overlap with a pickup is noticed before the
    // caller checks. Nothing between the old and the new place is touched.
    void MoveTo(Character* c, vec3 at) {
        c->GetTransform().SetPosition(at);
        W().Step(W().time.fixedDeltaTime);
    }
    // The matrix records ignored pairs, hence the negation: true means the collision is on. The
    // switch belongs to the pair of layers, not to one character, so a pair left off would also
    // let the next player through walls.
    bool WallsBlock(int layer) {
        Physics& p = Physics::Get(W());
        return !p.GetIgnoreLayerCollision(layer, W().layers.NameToLayer("Wall"));
    }
    bool DoorsBlockTrigger() {
        return !Physics::Get(W()).GetIgnoreLayerCollision(W().layers.NameToLayer("PlayerTrigger"),
                                                          W().layers.NameToLayer("Door"));
    }
    // The "booster" lines of the trace as "kind target source phase".
    static std::vector<std::string> BoosterLines() {
        std::vector<std::string> out;
        for (const std::string& line : Trace::Lines()) {
            // Parsing with exceptions off turns a malformed line into a discarded value, which the
            // next line skips together with the events of other kinds.
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("event", "") != "booster") continue;
            // A missing field becomes an empty string, so it shows up as a mismatch in the
            // caller's comparison instead of throwing.
            out.push_back(j.value("kind", "") + " " + j.value("target", "") + " " + j.value("source", "") + " " +
                          j.value("phase", ""));
        }
        return out;
    }
    // Everything a booster changes on the player's hider and in the collision matrix.
    struct Looks {
        // Compared by pointer: the very same material must come back, and a copy that looks alike
        // would count as a difference.
        std::shared_ptr<Material> body;
        bool canBeCaught = false;
        // This and the animation speed are compared exactly, so an undo has to restore the
        // starting value and not merely come close.
        float multiplier = 0.0f;
        float animation = 0.0f;
        bool trails = false;
        bool wallsBlock = false;
        bool doorsBlockTrigger = false;
        bool operator==(const Looks&) const = default;
    };
    // Samples the first material of the first body renderer only. A hider without trails reads as
    // trails off. The two collision flags belong to the whole world, so they also give away a
    // booster that an earlier case left running.
    Looks LooksOf(Hider* h, HiderPlayerController* c) {
        auto* trails = h->GetGameObject()->GetComponentInChildren<SpeedBoostEffect>(true);
        return {h->bodyRenderers[0]->sharedMaterials[0],
                h->canBeCaught,
                c->speedMultiplier,
                h->animator->speed,
                trails && trails->Enabled(),
                WallsBlock(W().layers.NameToLayer("Player")),
                DoorsBlockTrigger()};
    }
};

class BoosterTraceTests : public BoosterTests {
protected:
    // Not read by any test; it is held so that the capture lasts as long as the test whose lines
    // BoosterLines collects.
    TraceCapture trace_;
};

// A level clear stops boosters in the middle: each still ends exactly once, as it started, and
// leaves nothing of itself behind, also when its own end comes round later.
TEST_F(BoosterTraceTests, AStopCutsEachBoosterShortWithOneEndLineAndPutsBackWhatItChanged) {
    // Start and stop are stored as functions because each kind has its own singleton, while the
    // checks in the loop are the same for all of them.
    struct Case {
        const char* name;
        const char* kind;
        BoosterSource source;
        double stopAfter;   // [s] after the start
        double naturalEnd;  // [s] after the start
        std::function<void(Hider*, HiderPlayerController*, BoosterSource)> start;
        std::function<void()> stop;
    };
    // The times come from the boosters' own durations, so a retuned booster keeps its case valid.
    // Pass-through lasts 8 s and is stopped at 4 s. The third case stops halfway through the
    // slow-down, when the multiplier is neither the boosted nor the normal one, so the undo can't
    // rely on finding the full boost.
    const Case cases[] = {
        {"invisibility halfway", "invisible", BoosterSource::Pickup, Invisibility::Instance()->duration / 2,
         Invisibility::Instance()->duration,
         [](Hider* h, HiderPlayerController*, BoosterSource s) { Invisibility::Instance()->ApplyTo(*h, s); },
         [] { Invisibility::Instance()->Stop(); }},
        {"speed halfway", "speed", BoosterSource::Reward, SpeedBooster::Instance()->duration / 2,
         SpeedBooster::Instance()->duration,
         [](Hider*, HiderPlayerController* c, BoosterSource s) { SpeedBooster::Instance()->ApplyTo(*c->hider, s); },
         [] { SpeedBooster::Instance()->Stop(); }},
        {"speed in its slow-down", "speed", BoosterSource::Pickup,
         SpeedBooster::Instance()->duration - SpeedBooster::kSlowdown / 2, SpeedBooster::Instance()->duration,
         [](Hider*, HiderPlayerController* c, BoosterSource s) { SpeedBooster::Instance()->ApplyTo(*c->hider, s); },
         [] { SpeedBooster::Instance()->Stop(); }},
        {"pass-through halfway", "ignore_wall", BoosterSource::Reward, IgnoreWall::Instance()->duration / 2,
         IgnoreWall::Instance()->duration,
         [](Hider* h, HiderPlayerController*, BoosterSource s) { IgnoreWall::Instance()->ApplyTo(*h, s); },
         [] { IgnoreWall::Instance()->Stop(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hiders of earlier cases stay in the world, so each new one gets its own place: x = 0, 3,
        // 6, 9.
        Hider* hider = AddHider(vec3(3.0f * n++, 0, 0));
        HiderPlayerController* control = Player(hider);
        // Taken after Player, so that what steering sets up is not mistaken for a change made by
        // the booster.
        const Looks before = LooksOf(hider, control);
        Trace::ClearMemory();
        c.start(hider, control, c.source);
        StepSeconds(c.stopAfter);
        // Guards the comparison after the stop: a booster that never took hold or had already worn
        // off would pass it without proving anything.
        ASSERT_NE(LooksOf(hider, control), before) << "still in effect when stopped";
        c.stop();
        const std::string line =
            std::string(c.kind) + " " + hider->GetGameObject()->name + " " + BoosterSourceName(c.source) + " ";
        const std::vector<std::string> expected{line + "start", line + "end"};
        EXPECT_EQ(BoosterLines(), expected);
        EXPECT_EQ(LooksOf(hider, control), before);
        // All three counts are summed, so a booster still registered with any of them fails the
        // case, whichever kind was started.
        EXPECT_EQ(Invisibility::Instance()->RunningCount() + SpeedBooster::Instance()->RunningCount() +
                      IgnoreWall::Instance()->RunningCount(),
                  0);

        // Runs to one second past the natural end. For pass-through that is 8 - 4 + 1 = 5 s more,
        // 9 s after the start, so a leftover timer would have fired by now.
        StepSeconds(c.naturalEnd - c.stopAfter + 1.0);
        EXPECT_EQ(BoosterLines(), expected) << "nothing more when its own end would have come";
        EXPECT_EQ(LooksOf(hider, control), before);
    }
}

// In the flow's level clear the characters are destroyed before the boosters are stopped; a
// booster that wore off before writes nothing more.
TEST_F(BoosterTraceTests, ALevelClearAfterTheCharactersAreGoneStillNamesEachTargetOnce) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderPlayerController* control = Player(hider);
    // Copied now because the roster destroys the hider below, while the expected lines still need
    // its name.
    const std::string name = hider->GetGameObject()->name;
    Invisibility::Instance()->ApplyTo(*hider);
    // Lets invisibility wear off by itself, so its start and end lines come before the other two
    // boosters begin.
    StepSeconds(Invisibility::Instance()->duration + 0.1);
    SpeedBooster::Instance()->ApplyTo(*control->hider, BoosterSource::Pickup);
    // No source is given here; the expected lines show that this is written as a reward.
    IgnoreWall::Instance()->ApplyTo(*hider);
    StepSeconds(1.0);
    // The characters go first here, so the stops that follow have to write their end lines and
    // restore the matrix without a living target.
    roster_->Clear();
    // The order of the stops decides the order of the end lines: speed, then pass-through.
    // Invisibility has nothing running any more and adds no line between them.
    SpeedBooster::Instance()->Stop();
    Invisibility::Instance()->Stop();
    IgnoreWall::Instance()->Stop();
    const std::vector<std::string> expected{
        "invisible " + name + " reward start", "invisible " + name + " reward end",
        "speed " + name + " pickup start",     "ignore_wall " + name + " reward start",
        "speed " + name + " pickup end",       "ignore_wall " + name + " reward end",
    };
    EXPECT_EQ(BoosterLines(), expected);
    // The matrix outlives the characters, so the pairs must be switched back although nobody is
    // left to walk into a wall.
    EXPECT_TRUE(WallsBlock(W().layers.NameToLayer("Player")));
    EXPECT_TRUE(DoorsBlockTrigger());
    // Long enough for both interrupted boosters to pass their own ends: speed gets its whole
    // duration again, and pass-through had only 7 s of its 8 left.
    StepSeconds(SpeedBooster::Instance()->duration);
    EXPECT_EQ(BoosterLines(), expected);
}

// Two boosters of one kind stopped together: the later puts back what it found first, so the
// earlier leaves the looks from before either.
TEST_F(BoosterTraceTests, TwoOfOneKindStoppedTogetherLeaveTheLooksFromBeforeBoth) {
    struct Case {
        const char* kind;
        std::function<void(Hider*, HiderPlayerController*)> start;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"invisible", [](Hider* h, HiderPlayerController*) { Invisibility::Instance()->ApplyTo(*h); },
         [] { Invisibility::Instance()->Stop(); }},
        {"speed", [](Hider*, HiderPlayerController* c) { SpeedBooster::Instance()->ApplyTo(*c->hider); },
         [] { SpeedBooster::Instance()->Stop(); }},
        {"ignore_wall", [](Hider* h, HiderPlayerController*) { IgnoreWall::Instance()->ApplyTo(*h); },
         [] { IgnoreWall::Instance()->Stop(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Hider* hider = AddHider(vec3(3.0f * n++, 0, 0));
        HiderPlayerController* control = Player(hider);
        const Looks before = LooksOf(hider, control);
        Trace::ClearMemory();
        c.start(hider, control);
        StepSeconds(1.0);
        // The second start, one second into the first, finds the body or speed already changed and
        // remembers that as its "before". Restoring in the order of the starts would therefore
        // leave the booster's own look behind.
        c.start(hider, control);
        StepSeconds(1.0);
        c.stop();
        EXPECT_EQ(LooksOf(hider, control), before);
        const std::string line = std::string(c.kind) + " " + hider->GetGameObject()->name + " reward ";
        const std::vector<std::string> expected{line + "start", line + "start", line + "end", line + "end"};
        EXPECT_EQ(BoosterLines(), expected);
        // The speed booster's duration serves for every kind, since it outlasts the other two.
        StepSeconds(SpeedBooster::Instance()->duration);
        EXPECT_EQ(BoosterLines(), expected);
        EXPECT_EQ(LooksOf(hider, control), before);
    }
}

TEST_F(BoosterTests, InvisibilityMakesTheHiderUncatchableButAudibleThenRestores) {
    Hider* hider = AddHider(vec3(0, 0, 1.0f));
    // The hider stands one unit from the seeker, close enough to be caught if it were catchable,
    // so the refusal below can only come from the booster.
    Seeker* seeker = AddSeeker(vec3(0.0f));
    seeker->StartGame();
    auto body = hider->bodyRenderers[0]->sharedMaterials[0];
    Invisibility* inv = Invisibility::Instance();
    inv->ApplyTo(*hider);
    EXPECT_EQ(hider->bodyRenderers[0]->sharedMaterials[0], inv->material);
    EXPECT_FALSE(seeker->CanCatch(hider)) << "point-blank, yet not caught";
    // Set by hand, as nothing drives this hider. Hearing must keep working while catching is off,
    // so the two must not share one flag.
    hider->state = Hider::State::Move;
    EXPECT_TRUE(seeker->CanHear(hider));
    // This step and the next bracket the end: at 4.9 s the effect still holds, at 5.1 s it is
    // gone.
    StepSeconds(4.9);
    EXPECT_FALSE(hider->canBeCaught);
    StepSeconds(0.2);
    EXPECT_TRUE(hider->canBeCaught);
    EXPECT_EQ(hider->bodyRenderers[0]->sharedMaterials[0], body);
}

TEST_F(BoosterTests, OverlappingInvisibilityEndsWithTheFirstAndEachPutsBackWhatItFound) {
    Hider* hider = AddHider(vec3(0.0f));
    auto body = hider->bodyRenderers[0]->sharedMaterials[0];
    Invisibility* inv = Invisibility::Instance();
    inv->ApplyTo(*hider);
    StepSeconds(2.0);
    inv->ApplyTo(*hider);  // finds the invisible material on the body
    // The first started at 0 s and the second at 2 s. Now, at 5.1 s, only the first has ended, and
    // it restores the original body and catchability although the second is still running.
    StepSeconds(3.1);
    EXPECT_TRUE(hider->canBeCaught) << "the first to end makes it catchable";
    EXPECT_EQ(hider->bodyRenderers[0]->sharedMaterials[0], body);
    // At 7.1 s the second ends too. It found the invisible material when it started, so that is
    // what it puts back. Ending by themselves, the two undo in starting order; Stop undoes the
    // later one first.
    StepSeconds(2.0);
    EXPECT_EQ(hider->bodyRenderers[0]->sharedMaterials[0], inv->material) << "the second puts back what it found";
}

TEST_F(BoosterTests, SpeedBoostHoldsThenEasesBackWithTrailsGoneAtTheSlowdown) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderPlayerController* control = Player(hider);
    auto* trails = hider->GetGameObject()->GetComponentInChildren<SpeedBoostEffect>(true);
    ASSERT_NE(trails, nullptr);
    SpeedBooster::Instance()->ApplyTo(*control->hider);
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.5f);
    EXPECT_TRUE(trails->Enabled());
    EXPECT_TRUE(trails->vfxLeftTransform->ActiveSelf());
    // Just before the slow-down, which starts about 13 s in; the multiplier must still be the full
    // 1.5, not already easing.
    StepSeconds(12.9);
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.5f);
    EXPECT_TRUE(trails->Enabled());
    StepSeconds(0.2);
    // At 13.1 s the multiplier is on its way down. Only the bounds are checked, so the shape of
    // the easing stays free.
    EXPECT_LT(control->speedMultiplier, 1.5f);
    EXPECT_GT(control->speedMultiplier, 1.0f);
    EXPECT_FALSE(trails->Enabled()) << "the trails vanish as the slow-down starts";
    EXPECT_FALSE(trails->vfxLeftTransform->ActiveSelf());
    // At 15.1 s the easing is over, and both the multiplier and the animation speed are back at 1.
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(hider->animator->speed, 1.0f);
}

TEST_F(BoosterTests, PassThroughSwitchesTheLayerPairsOffAndBackOn) {
    Hider* hider = AddHider(vec3(0.0f));
    // Called for its side effects: it puts the hider on the player layer and marks it as steered.
    Player(hider);
    Physics& physics = Physics::Get(W());
    const int player = W().layers.NameToLayer("Player");
    const int trigger = W().layers.NameToLayer("PlayerTrigger");
    const int door = W().layers.NameToLayer("Door");
    IgnoreWall* iw = IgnoreWall::Instance();
    // Pins the duration that the 8.1 s step below relies on.
    EXPECT_FLOAT_EQ(iw->duration, 8.0f);
    iw->ApplyTo(*hider);
    EXPECT_FALSE(WallsBlock(player));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(trigger, door));
    EXPECT_EQ(hider->bodyRenderers[0]->sharedMaterials[0], iw->material);
    StepSeconds(8.1);
    EXPECT_TRUE(WallsBlock(player));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(trigger, door));
    EXPECT_NE(hider->bodyRenderers[0]->sharedMaterials[0], iw->material);
}

TEST_F(BoosterTests, LevelClearStopsEveryBoosterAndWallsBlockAgain) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderPlayerController* control = Player(hider);
    const int player = W().layers.NameToLayer("Player");
    IgnoreWall::Instance()->ApplyTo(*hider);
    // All three run at once on one hider, so their changes to the body and the matrix overlap when
    // they are stopped.
    SpeedBooster::Instance()->ApplyTo(*control->hider);
    Invisibility::Instance()->ApplyTo(*hider);
    StepSeconds(1.0);
    // What the flow's level clear does: stop the three boosters, then the characters go.
    SpeedBooster::Instance()->Stop();
    Invisibility::Instance()->Stop();
    IgnoreWall::Instance()->Stop();
    EXPECT_TRUE(WallsBlock(player));
    EXPECT_EQ(IgnoreWall::Instance()->RunningCount(), 0);
    roster_->Clear();
    // After one second, speed has the longest time left, about 14 s, so 16 s covers the natural
    // end of all three.
    StepSeconds(16.0);  // nothing left to resume
    EXPECT_TRUE(WallsBlock(player));

    // The next level's player is blocked by walls again.
    AddBox("Floor", vec3(0, -0.5f, 0), vec3(20, 0.5f, 20));
    // The floor's top lies at y = -0.5 + 0.5 = 0. The wall is 0.3 thick and centred on z = 2, so
    // its near face is at 1.85.
    AddBox("Wall", vec3(0, 0, 2.0f), vec3(6, 2, 0.3f));
    Hider* next = AddHider(vec3(0.0f));
    auto* cc = next->GetGameObject()->AddComponent<CharacterController>();
    // With centre 0.4 and height 0.8 the capsule spans y = 0 to 0.8 and stands on the floor.
    cc->center = vec3(0, 0.4f, 0);
    cc->height = 0.8f;
    cc->radius = 0.25f;
    next->SetLayerAsPlayer();
    // Sixty moves of 0.1 ask for 6 units, three times the distance to the wall, so only a blocking
    // wall keeps z below 2.
    for (int i = 0; i < 60; ++i) {
        cc->Move(vec3(0, 0, 0.1f));
        StepFrames(1);
    }
    EXPECT_LT(next->GetTransform().Position().z, 2.0f);
}

TEST_F(BoosterTests, PickupsServeTheSteeredCharacterOnly) {
    Hider* computer = AddHider(vec3(0.0f));
    computer->SetLayerAsAI();
    ItemBooster* speed = AddPickup(BoosterKind::SpeedUp, vec3(5, 0, 0));
    MoveTo(computer, vec3(5, 0, 0));
    EXPECT_TRUE(speed->GetGameObject()->ActiveSelf()) << "a computer character leaves it in place";

    Hider* player = AddHider(vec3(0, 0, 10));
    HiderPlayerController* control = Player(player);
    Trace::KeepInMemory(true);
    MoveTo(player, vec3(5, 0, 0));
    EXPECT_FALSE(speed->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.5f);
    ASSERT_FALSE(Trace::Lines().empty());
    // A copy, since the memory is cleared before the fields are looked up. The booster's line has
    // to be the last one written by the step.
    const std::string line = Trace::Lines().back();
    Trace::KeepInMemory(false);
    Trace::ClearMemory();
    // Searches the raw text, so it depends on the trace being written without spaces after the
    // colons.
    for (const char* field : {"\"booster\"", "\"kind\":\"speed\"", "\"source\":\"pickup\"", "\"phase\":\"start\""})
        EXPECT_NE(line.find(field), std::string::npos) << line;

    ItemBooster* invisible = AddPickup(BoosterKind::Invisible, vec3(-5, 0, 0));
    MoveTo(player, vec3(-5, 0, 0));
    EXPECT_FALSE(player->canBeCaught);
    EXPECT_FALSE(invisible->GetGameObject()->ActiveSelf());
}

TEST_F(BoosterTests, SeekerLeavesInvisibilityButTakesSpeedAndPassThrough) {
    // Starts away from all three pickups, so each one is reached only by its own MoveTo.
    Seeker* seeker = AddSeeker(vec3(0, 0, 10));
    auto* cc = seeker->GetGameObject()->AddComponent<CharacterController>();
    auto* control = seeker->GetGameObject()->AddComponent<SeekerPlayerController>();
    control->SetUp(seeker, cc);
    seeker->isPlayer = true;
    seeker->SetLayerAsPlayer();
    ItemBooster* invisible = AddPickup(BoosterKind::Invisible, vec3(-5, 0, 0));
    ItemBooster* wall = AddPickup(BoosterKind::IgnoreWall, vec3(5, 0, 0));
    ItemBooster* speed = AddPickup(BoosterKind::SpeedUp, vec3(0, 0, -5));
    MoveTo(seeker, vec3(-5, 0, 0));
    EXPECT_TRUE(invisible->GetGameObject()->ActiveSelf()) << "the seeker gets nothing and the pickup stays";
    MoveTo(seeker, vec3(5, 0, 0));
    EXPECT_FALSE(wall->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(WallsBlock(W().layers.NameToLayer("Player")));
    EXPECT_EQ(seeker->bodyRenderer->sharedMaterials[0], IgnoreWall::Instance()->material);
    MoveTo(seeker, vec3(0, 0, -5));
    EXPECT_FALSE(speed->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.5f);
    // Ends pass-through while the seeker still exists, so the wall pair does not stay switched
    // off.
    IgnoreWall::Instance()->Stop();
}

}  // namespace
}  // namespace hideout::test
