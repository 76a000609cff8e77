// Level fixtures: coins, teleport gates, the following camera and the screen edges.
#include "character_fixture.h"
#include "engine/core/trace.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/characters/bound_of_edges.h"
#include "game/characters/camera_follow_player.h"
#include "game/characters/coin_controller.h"
#include "game/characters/teleport_gate.h"

namespace hideout::test {
namespace {

// Places fixtures by hand in a simulated world, walks characters into them and checks what
// changes. Trigger builds the sphere that coins and gates stand on, and MoveTo writes a root
// position and runs one physics step, so pickups and teleports have already happened when it
// returns. Coin tests listen on a static event shared by the whole program, so TearDown empties it
// and the in-memory trace before the next test. The spin and camera tests step time directly,
// because their results depend on the length of a frame.
class FixtureTests : public CharacterWorld {
protected:
    void TearDown() override {
        // The listeners capture locals of the test body by reference. One left on this static
        // event would write into a dead stack frame when a later test collects a coin.
        CoinController::CoinCollectedEvent.RemoveAll();
        Trace::KeepInMemory(false);
        Trace::ClearMemory();
        CharacterWorld::TearDown();
    }
    GameObject* Trigger(const char* name, vec3 at, float radius = 0.5f) {
        GameObject* o = Create(name);
        o->GetTransform().SetPosition(at);
        auto* s = o->AddComponent<SphereCollider>();
        s->isTrigger = true;
        s->radius = radius;
        return o;
    }
    CoinController* AddCoin(vec3 at, int value) {
        GameObject* o = Trigger("Coin", at);
        // The coin's collider and pivot fields are wired by hand. The pivot is a child object, so
        // a taken coin can hide its visible part by deactivating that child.
        GameObject* pivot = Create("Pivot", &o->GetTransform());
        auto* coin = o->AddComponent<CoinController>();
        coin->value = value;
        coin->collider = o->GetComponent<SphereCollider>();
        coin->pivot = &pivot->GetTransform();
        return coin;
    }
    // Moves a character's root (it carries the rigid body) and lets a physics step see it.
    void MoveTo(Character* c, vec3 at) {
        c->GetTransform().SetPosition(at);
        W().Step(W().time.fixedDeltaTime);
    }
};

TEST_F(FixtureTests, CoinIsConsumedByAnyCharacterAndReportsWhoTookIt) {
    // Must be on before the pickup, because the last check of the test reads the line that the
    // pickup traced.
    Trace::KeepInMemory(true);
    CoinController* coin = AddCoin(vec3(5, 0, 0), 7);
    std::vector<std::pair<Character*, int>> collected;
    CoinController::CoinCollectedEvent.Add(
        [&](Character* c, CoinController* k) { collected.emplace_back(c, k->value); });
    // Spawned 5 units from the coin, so contact first occurs inside MoveTo and not at creation.
    Hider* computer = AddHider(vec3(0.0f));
    computer->SetLayerAsAI();
    MoveTo(computer, vec3(5, 0, 0));
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].first, computer);
    // The event fires for computer characters too. A listener that hands out credit has to test
    // isPlayer itself.
    EXPECT_FALSE(collected[0].first->isPlayer) << "the flow credits only the steered character";
    EXPECT_FALSE(coin->collider->Enabled());
    EXPECT_FALSE(coin->pivot->GetGameObject()->ActiveSelf());

    Hider* player = AddHider(vec3(0.0f));
    player->isPlayer = true;
    player->SetLayerAsPlayer();
    // The second hider walks to the same spot. The count stays at 1 because the first pickup
    // disabled the collider.
    MoveTo(player, vec3(5, 0, 0));
    EXPECT_EQ(collected.size(), 1u) << "a consumed coin is not picked up again";
    ASSERT_FALSE(Trace::Lines().empty());
    EXPECT_NE(Trace::Lines().back().find("\"coin\""), std::string::npos);
}

TEST_F(FixtureTests, CoinIgnoresCollidersWithoutTheCharacterTags) {
    AddCoin(vec3(5, 0, 0), 1);
    int collected = 0;
    CoinController::CoinCollectedEvent.Add([&](Character*, CoinController*) { ++collected; });
    Hider* hider = AddHider(vec3(0.0f));
    // The tag is read from the object of the main collider, not from the root. The hider still
    // overlaps the coin, so the tag alone makes the difference.
    hider->mainCollider->GetGameObject()->tag = "Untagged";
    MoveTo(hider, vec3(5, 0, 0));
    EXPECT_EQ(collected, 0);
}

TEST_F(FixtureTests, CoinSpinsAboutItsUpAxis) {
    CoinController* coin = AddCoin(vec3(0.0f), 1);
    StepFrames(1);
    const float before = coin->pivot->LocalEulerAngles().y;
    W().Step(0.1);
    // 10 degrees in 0.1 s is 100 degrees per second. DeltaAngle keeps the check valid across the
    // wrap, where 355 to 5 is still a turn of 10.
    EXPECT_NEAR(DeltaAngle(before, coin->pivot->LocalEulerAngles().y), 10.0f, 0.01f);
}

TEST_F(FixtureTests, PairedGatesSendACharacterOverOnceUntilItWalksOut) {
    GameObject* a = Trigger("Gate a", vec3(-5, 0, 0), 0.6f);
    GameObject* b = Trigger("Gate b", vec3(5, 0, 0), 0.6f);
    auto* gateA = a->AddComponent<TeleportGate>();
    auto* gateB = b->AddComponent<TeleportGate>();
    // Both gates must exist before they can be linked, and the link runs both ways so that the
    // return trip can be tested.
    gateA->output = gateB;
    gateB->output = gateA;
    Hider* hider = AddHider(vec3(-5, 0, -3));
    std::vector<vec3> teleports;
    hider->OnTeleport.Add([&](vec3 p) { teleports.push_back(p); });

    MoveTo(hider, vec3(-5, 0, 0));
    ASSERT_EQ(teleports.size(), 1u);
    EXPECT_EQ(hider->GetTransform().Position(), vec3(5, 0, 0));
    // The hider now stands inside gate b for five more steps. Gate b lists it as entered, which
    // keeps it from being sent straight back to a.
    for (int i = 0; i < 5; ++i) W().Step(W().time.fixedDeltaTime);
    EXPECT_EQ(teleports.size(), 1u) << "arriving inside gate b does not send it back";
    EXPECT_TRUE(gateB->Contains(hider));

    // 3 units along z clears the 0.6 radius, so b forgets the hider and the next entry counts as a
    // new one.
    MoveTo(hider, vec3(5, 0, 3));  // walks out of b
    EXPECT_FALSE(gateB->Contains(hider));
    MoveTo(hider, vec3(5, 0, 0));  // and back in
    ASSERT_EQ(teleports.size(), 2u);
    EXPECT_EQ(hider->GetTransform().Position(), vec3(-5, 0, 0));
}

TEST_F(FixtureTests, GateWithoutOutputIgnoresEveryone) {
    GameObject* a = Trigger("Gate", vec3(-5, 0, 0), 0.6f);
    auto* gate = a->AddComponent<TeleportGate>();
    Hider* hider = AddHider(vec3(0.0f));
    MoveTo(hider, vec3(-5, 0, 0));
    EXPECT_EQ(hider->GetTransform().Position(), vec3(-5, 0, 0));
    // With a null output the gate does not even record the visitor.
    EXPECT_TRUE(gate->enteredCharacters.empty());
}

TEST_F(FixtureTests, CameraGlidesAfterItsTargetWhileTheListenerSitsOnIt) {
    Hider* hider = AddHider(vec3(0.0f));
    GameObject* camera = Create("Camera");
    GameObject* listener = Create("Listener");
    auto* follow = camera->AddComponent<CameraFollowPlayer>();
    follow->audioListenerTransform = listener;
    follow->SetTarget(&hider->GetTransform(), vec3(0, 10, -5));
    hider->GetTransform().SetPosition(vec3(4, 0, 0));
    StepFrames(1);
    const vec3 wanted(4, 10, -5);
    EXPECT_GT(glm::distance(camera->GetTransform().Position(), wanted), 1.0f) << "a 1/60 s frame moves part of the way";
    // The listener gets the target's own position in the same frame, without the camera's offset
    // or smoothing.
    EXPECT_EQ(listener->GetTransform().Position(), vec3(4, 0, 0));
    W().Step(0.1);
    EXPECT_LT(glm::distance(camera->GetTransform().Position(), wanted), 1e-4f) << "a 0.1 s frame jumps";
}

TEST_F(FixtureTests, ScreenEdgesFollowTheAspect) {
    BoundOfEdges* edges = BoundOfEdges::Instance();
    GameObject* left = Create("Left");
    GameObject* right = Create("Right");
    // Height 2 and depth 7 are set first to show that CalculateBorder keeps y but resets z to 0.
    left->GetTransform().SetLocalPosition(vec3(0, 2, 7));
    edges->left = left;
    edges->right = right;
    edges->CalculateBorder(0.5625f);
    EXPECT_FLOAT_EQ(left->GetTransform().LocalPosition().x, -4.1f);
    EXPECT_FLOAT_EQ(right->GetTransform().LocalPosition().x, 4.1f);
    EXPECT_EQ(left->GetTransform().LocalPosition().y, 2.0f) << "keeps its height";
    EXPECT_EQ(left->GetTransform().LocalPosition().z, 0.0f);
    edges->CalculateBorder(0.75f);
    // The half width grows by 6.4 per unit of aspect above 0.5625: 0.75 is 0.1875 more, giving 4.1
    // + 1.2 = 5.3.
    EXPECT_NEAR(right->GetTransform().LocalPosition().x, 4.1f + 0.1875f * 6.4f, 1e-5f);
}

}  // namespace
}  // namespace hideout::test
