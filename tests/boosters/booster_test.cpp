// Boosters: pickups, their effects in order, and their undoing at their ends and at a level clear.
#include "../characters/character_fixture.h"
#include "engine/animation/animator.h"
#include "engine/core/trace.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "game/boosters/ignore_wall.h"
#include "game/boosters/invisibility.h"
#include "game/boosters/item_booster.h"
#include "game/boosters/speed_boost_effect.h"
#include "game/boosters/speed_booster.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker_player_controler.h"

namespace hideout::test {
namespace {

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
    ItemBooster* AddPickup(ItemBooster::Type type, vec3 at) {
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
    void MoveTo(Character* c, vec3 at) {
        c->GetTransform().SetPosition(at);
        W().Step(W().time.fixedDeltaTime);
    }
    bool WallsBlock(int layer) {
        Physics& p = Physics::Get(W());
        return !p.GetIgnoreLayerCollision(layer, W().layers.NameToLayer("Wall"));
    }
};

TEST_F(BoosterTests, InvisibilityMakesTheHiderUncatchableButAudibleThenRestores) {
    Hider* hider = AddHider(vec3(0, 0, 1.0f));
    Seeker* seeker = AddSeeker(vec3(0.0f));
    seeker->StartGame();
    auto body = hider->bodyRenderers[0]->sharedMaterials[0];
    Invisibility* inv = Invisibility::Instance();
    inv->ApplyToTarget(hider);
    EXPECT_EQ(hider->bodyRenderers[0]->sharedMaterials[0], inv->material);
    EXPECT_FALSE(seeker->CanCatch(hider)) << "point-blank, yet not caught";
    hider->state = Hider::State::Move;
    EXPECT_TRUE(seeker->CanHear(hider));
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
    inv->ApplyToTarget(hider);
    StepSeconds(2.0);
    inv->ApplyToTarget(hider);  // finds the invisible material on the body
    StepSeconds(3.1);
    EXPECT_TRUE(hider->canBeCaught) << "the first to end makes it catchable";
    EXPECT_EQ(hider->bodyRenderers[0]->sharedMaterials[0], body);
    StepSeconds(2.0);
    EXPECT_EQ(hider->bodyRenderers[0]->sharedMaterials[0], inv->material) << "the second puts back what it found";
}

TEST_F(BoosterTests, SpeedBoostHoldsThenEasesBackWithTrailsGoneAtTheSlowdown) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderPlayerController* control = Player(hider);
    auto* trails = hider->GetGameObject()->GetComponentInChildren<SpeedBoostEffect>(true);
    ASSERT_NE(trails, nullptr);
    SpeedBooster::Instance()->SetTarget(control);
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.5f);
    EXPECT_TRUE(trails->Enabled());
    EXPECT_TRUE(trails->vfxLeftTransform->ActiveSelf());
    StepSeconds(12.9);
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.5f);
    EXPECT_TRUE(trails->Enabled());
    StepSeconds(0.2);
    EXPECT_LT(control->speedMultiplier, 1.5f);
    EXPECT_GT(control->speedMultiplier, 1.0f);
    EXPECT_FALSE(trails->Enabled()) << "the trails vanish as the slow-down starts";
    EXPECT_FALSE(trails->vfxLeftTransform->ActiveSelf());
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(hider->animator->speed, 1.0f);
}

TEST_F(BoosterTests, PassThroughSwitchesTheLayerPairsOffAndBackOn) {
    Hider* hider = AddHider(vec3(0.0f));
    Player(hider);
    Physics& physics = Physics::Get(W());
    const int player = W().layers.NameToLayer("Player");
    const int trigger = W().layers.NameToLayer("PlayerTrigger");
    const int door = W().layers.NameToLayer("Door");
    IgnoreWall* iw = IgnoreWall::Instance();
    EXPECT_FLOAT_EQ(iw->duration, 8.0f);
    iw->ApplyToTarget(hider);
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
    IgnoreWall::Instance()->ApplyToTarget(hider);
    SpeedBooster::Instance()->SetTarget(control);
    Invisibility::Instance()->ApplyToTarget(hider);
    StepSeconds(1.0);
    // What the flow's level clear does: stop the three boosters, then the characters go.
    SpeedBooster::Instance()->Stop();
    Invisibility::Instance()->Stop();
    IgnoreWall::Instance()->Stop();
    EXPECT_TRUE(WallsBlock(player));
    EXPECT_EQ(IgnoreWall::Instance()->RunningCount(), 0);
    roster_->Clear();
    StepSeconds(16.0);  // nothing left to resume
    EXPECT_TRUE(WallsBlock(player));

    // The next level's player is blocked by walls again.
    AddBox("Floor", vec3(0, -0.5f, 0), vec3(20, 0.5f, 20));
    AddBox("Wall", vec3(0, 0, 2.0f), vec3(6, 2, 0.3f));
    Hider* next = AddHider(vec3(0.0f));
    auto* cc = next->GetGameObject()->AddComponent<CharacterController>();
    cc->center = vec3(0, 0.4f, 0);
    cc->height = 0.8f;
    cc->radius = 0.25f;
    next->SetLayerAsPlayer();
    for (int i = 0; i < 60; ++i) {
        cc->Move(vec3(0, 0, 0.1f));
        StepFrames(1);
    }
    EXPECT_LT(next->GetTransform().Position().z, 2.0f);
}

TEST_F(BoosterTests, PickupsServeTheSteeredCharacterOnly) {
    Hider* computer = AddHider(vec3(0.0f));
    computer->SetLayerAsAI();
    ItemBooster* speed = AddPickup(ItemBooster::Type::SpeedUp, vec3(5, 0, 0));
    MoveTo(computer, vec3(5, 0, 0));
    EXPECT_TRUE(speed->GetGameObject()->ActiveSelf()) << "a computer character leaves it in place";

    Hider* player = AddHider(vec3(0, 0, 10));
    HiderPlayerController* control = Player(player);
    Trace::KeepInMemory(true);
    MoveTo(player, vec3(5, 0, 0));
    EXPECT_FALSE(speed->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.5f);
    ASSERT_FALSE(Trace::Lines().empty());
    const std::string line = Trace::Lines().back();
    Trace::KeepInMemory(false);
    Trace::ClearMemory();
    for (const char* field : {"\"booster\"", "\"kind\":\"speed\"", "\"source\":\"pickup\"", "\"phase\":\"start\""})
        EXPECT_NE(line.find(field), std::string::npos) << line;

    ItemBooster* invisible = AddPickup(ItemBooster::Type::Invisible, vec3(-5, 0, 0));
    MoveTo(player, vec3(-5, 0, 0));
    EXPECT_FALSE(player->canBeCaught);
    EXPECT_FALSE(invisible->GetGameObject()->ActiveSelf());
}

TEST_F(BoosterTests, SeekerLeavesInvisibilityButTakesSpeedAndPassThrough) {
    Seeker* seeker = AddSeeker(vec3(0, 0, 10));
    auto* cc = seeker->GetGameObject()->AddComponent<CharacterController>();
    auto* control = seeker->GetGameObject()->AddComponent<SeekerPlayerControler>();
    control->Setup(seeker, cc);
    seeker->isPlayer = true;
    seeker->SetLayerAsPlayer();
    ItemBooster* invisible = AddPickup(ItemBooster::Type::Invisible, vec3(-5, 0, 0));
    ItemBooster* wall = AddPickup(ItemBooster::Type::IgnoreWall, vec3(5, 0, 0));
    ItemBooster* speed = AddPickup(ItemBooster::Type::SpeedUp, vec3(0, 0, -5));
    MoveTo(seeker, vec3(-5, 0, 0));
    EXPECT_TRUE(invisible->GetGameObject()->ActiveSelf()) << "the seeker gets nothing and the pickup stays";
    MoveTo(seeker, vec3(5, 0, 0));
    EXPECT_FALSE(wall->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(WallsBlock(W().layers.NameToLayer("Player")));
    EXPECT_EQ(seeker->bodyRenderer->sharedMaterials[0], IgnoreWall::Instance()->material);
    MoveTo(seeker, vec3(0, 0, -5));
    EXPECT_FALSE(speed->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(control->speedMultiplier, 1.5f);
    IgnoreWall::Instance()->Stop();
}

}  // namespace
}  // namespace hideout::test
