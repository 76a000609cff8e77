#include <string>
#include <vector>

#include "physics_fixture.h"

namespace hideout::test {
namespace {

std::vector<std::string>* g_log = nullptr;

// Writes "Owner enter Other" / "Owner exit Other" for every callback it receives.
class Recorder : public Component {
public:
    void OnTriggerEnter(Collider* other) override { Write("enter", other); }
    void OnTriggerExit(Collider* other) override { Write("exit", other); }
    void Write(const char* what, Collider* other) {
        if (g_log) g_log->push_back(GetGameObject()->name + " " + what + " " + other->GetGameObject()->name);
    }
};

// Destroys its own object on the first enter (a pickup).
class SelfDestroyer : public Component {
public:
    void OnTriggerEnter(Collider*) override { GetWorld().Destroy(GetGameObject()); }
};

// Disables its own trigger on the first enter, as a coin does.
class Disabler : public Component {
public:
    Collider* trigger = nullptr;
    void OnTriggerEnter(Collider*) override {
        if (trigger) trigger->SetEnabled(false);
    }
};

// Swaps whatever enters for a fresh body at the same place (a spawner reacting to contact).
class Swapper : public Component {
public:
    int swaps = 0;
    void OnTriggerEnter(Collider* other) override {
        if (swaps++) return;
        GameObject* fresh = GetWorld().CreateObject("Fresh");
        fresh->GetTransform().SetPosition(other->GetTransform().Position());
        fresh->AddComponent<Rigidbody>();
        fresh->AddComponent<Recorder>();
        fresh->AddComponent<SphereCollider>()->radius = 0.5f;
        GetWorld().Destroy(other->GetGameObject());
    }
};

class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        g_log = &log_;
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        g_log = nullptr;
    }
    // A trigger volume without a body and a body with a sphere, 10 units apart.
    void MakeZoneAndMover() {
        zone_ = Box("Zone", vec3(0), vec3(2), 0, true);
        zone_->GetGameObject()->AddComponent<Recorder>();
        mover_ = Sphere("Mover", vec3(10, 0, 0), 0.5f);
        mover_->GetGameObject()->AddComponent<Rigidbody>();
        mover_->GetGameObject()->AddComponent<Recorder>();
    }
    void Place(vec3 p) { mover_->GetTransform().SetPosition(p); }
    void Step() { StepFrames(2); }  // at least one fixed step
    std::vector<std::string> Take() {
        auto out = log_;
        log_.clear();
        return out;
    }
    // The log lines of one object, in order (the order between the two sides is not defined).
    std::vector<std::string> Of(const std::vector<std::string>& all, const std::string& name) {
        std::vector<std::string> out;
        for (const auto& s : all)
            if (s.rfind(name + " ", 0) == 0) out.push_back(s);
        return out;
    }
    using V = std::vector<std::string>;

    std::vector<std::string> log_;
    BoxCollider* zone_ = nullptr;
    SphereCollider* mover_ = nullptr;
};

TEST_F(TriggerTest, EnterAndExitReachBothSidesOnceDuringTheStep) {
    MakeZoneAndMover();
    Step();
    EXPECT_TRUE(Take().empty());
    Place(vec3(0.5f, 0, 0));
    EXPECT_TRUE(Take().empty()) << "nothing before the physics step";
    Step();
    EXPECT_EQ(Take(), (V{"Zone enter Mover", "Mover enter Zone"}));
    Place(vec3(0.9f, 0, 0));
    Step();
    EXPECT_TRUE(Take().empty()) << "staying inside is not a new enter";
    Place(vec3(1.6f, 0, 0));  // sphere now ends 0.1 outside the box face
    Step();
    EXPECT_EQ(Take(), (V{"Zone exit Mover", "Mover exit Zone"}));
    // From one volume straight into another within one step: the exit comes first.
    BoxCollider* next = Box("Next", vec3(0, 10, 0), vec3(2), 0, true);
    next->GetGameObject()->AddComponent<Recorder>();
    Place(vec3(0));
    Step();
    Take();
    mover_->GetGameObject()->GetComponent<Rigidbody>()->MovePosition(vec3(0, 10, 0));
    Step();
    EXPECT_EQ(Of(Take(), "Mover"), (V{"Mover exit Zone", "Mover enter Next"}));
}

TEST_F(TriggerTest, NeedsABodyOnOneSideAndReachesTheBodyObject) {
    // Two static colliders: nothing.
    BoxCollider* zone = Box("Zone", vec3(0), vec3(2), 0, true);
    zone->GetGameObject()->AddComponent<Recorder>();
    SphereCollider* rock = Sphere("Rock", vec3(0), 0.5f);
    rock->GetGameObject()->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(Take().empty());
    // A body on the parent of a child collider: both objects hear it, and the collider knows it.
    GameObject* hero = Create("Hero");
    auto* rb = hero->AddComponent<Rigidbody>();
    hero->AddComponent<Recorder>();
    GameObject* feet = Create("Feet", &hero->GetTransform());
    feet->AddComponent<Recorder>();
    auto* feetCollider = feet->AddComponent<SphereCollider>();
    EXPECT_EQ(feetCollider->AttachedRigidbody(), rb);
    EXPECT_EQ(zone->AttachedRigidbody(), nullptr);
    Step();
    EXPECT_EQ(Take(), (V{"Zone enter Feet", "Feet enter Zone", "Hero enter Zone"}));
    // A character mover counts as a body as well.
    GameObject* walker = Create("Walker");
    walker->AddComponent<Recorder>();
    walker->GetTransform().SetPosition(vec3(0, 5, 0));
    auto* cc = walker->AddComponent<CharacterController>();
    Step();
    Take();
    walker->GetTransform().SetPosition(vec3(0, 1.5f, 0));  // capsule reaches down to y = 0.5
    Step();
    EXPECT_EQ(Take(), (V{"Zone enter Walker", "Walker enter Zone"}));
    (void)cc;
}

TEST_F(TriggerTest, ExitsWhenTheColliderInsideIsDisabledDeactivatedOrDestroyed) {
    MakeZoneAndMover();
    Place(vec3(0));
    Step();
    Take();
    mover_->SetEnabled(false);
    EXPECT_EQ(Take(), (V{"Zone exit Mover", "Mover exit Zone"}));
    Step();
    EXPECT_TRUE(Take().empty());
    mover_->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (V{"Zone enter Mover", "Mover enter Zone"}));
    mover_->GetGameObject()->SetActive(false);
    EXPECT_EQ(Take(), (V{"Zone exit Mover"})) << "an inactive object hears nothing";
    mover_->GetGameObject()->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (V{"Zone enter Mover", "Mover enter Zone"}));
    W().Destroy(mover_->GetGameObject());
    EXPECT_EQ(Take(), (V{"Zone exit Mover"}));
    Step();
    EXPECT_TRUE(Take().empty());
    // The zone itself going away tells the body inside.
    SphereCollider* other = Sphere("Other", vec3(0), 0.5f);
    other->GetGameObject()->AddComponent<Rigidbody>();
    other->GetGameObject()->AddComponent<Recorder>();
    Step();
    Take();
    W().Destroy(zone_);
    EXPECT_EQ(Take(), (V{"Other exit Zone"}));
}

TEST_F(TriggerTest, ColliderDestroyedOrDisabledInsideItsOwnCallbackIsSafeAndOrdered) {
    MakeZoneAndMover();
    zone_->GetGameObject()->AddComponent<SelfDestroyer>();
    Ref<BoxCollider> zoneRef(zone_);
    Place(vec3(0));
    Step();
    std::vector<std::string> log = Take();
    EXPECT_EQ(Of(log, "Zone"), (V{"Zone enter Mover"}));
    EXPECT_EQ(Of(log, "Mover"), (V{"Mover enter Zone", "Mover exit Zone"}));
    EXPECT_FALSE(zoneRef);
    Step();
    EXPECT_TRUE(Take().empty());

    BoxCollider* coin = Box("Coin", vec3(0), vec3(1), 0, true);
    coin->GetGameObject()->AddComponent<Recorder>();
    coin->GetGameObject()->AddComponent<Disabler>()->trigger = coin;
    Step();
    log = Take();
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(Of(log, "Coin"), (V{"Coin enter Mover", "Coin exit Mover"}));
    EXPECT_EQ(Of(log, "Mover"), (V{"Mover enter Coin", "Mover exit Coin"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, CallbackThatDestroysTheOtherSideAndSpawnsABodyInsideIsSafe) {
    MakeZoneAndMover();
    zone_->GetGameObject()->AddComponent<Swapper>();
    Place(vec3(0));
    Step();
    std::vector<std::string> log = Take();
    EXPECT_EQ(Of(log, "Zone"), (V{"Zone enter Mover", "Zone exit Mover"}));
    EXPECT_TRUE(Of(log, "Mover").empty()) << "destroyed before its side was called";
    Step();
    EXPECT_EQ(Take(), (V{"Zone enter Fresh", "Fresh enter Zone"}));
}

TEST_F(TriggerTest, LayerMatrixSwitchesTriggerEventsOffAndBackOn) {
    MakeZoneAndMover();
    zone_->GetGameObject()->SetLayer(12);
    mover_->GetGameObject()->SetLayer(8);
    P().IgnoreLayerCollision(8, 12);
    EXPECT_TRUE(P().GetIgnoreLayerCollision(12, 8));
    Place(vec3(0));
    Step();
    EXPECT_TRUE(Take().empty());
    P().IgnoreLayerCollision(12, 8, false);
    Step();
    EXPECT_EQ(Take(), (V{"Zone enter Mover", "Mover enter Zone"}));
    P().IgnoreLayerCollision(8, 12);
    Step();
    EXPECT_EQ(Take(), (V{"Zone exit Mover", "Mover exit Zone"}));
    // Queries do not follow the matrix, only their masks.
    EXPECT_TRUE(P().CheckSphere(vec3(0), 0.1f, 1u << 12));
    // Out-of-range layers are reported and change nothing.
    const int before = Log::ProblemCount();
    P().IgnoreLayerCollision(3, 40);
    EXPECT_EQ(Log::ProblemCount(), before + 1);
}

TEST_F(TriggerTest, TwoTriggersMeetWhenOneHasABody) {
    BoxCollider* zone = Box("Zone", vec3(0), vec3(2), 0, true);
    zone->GetGameObject()->AddComponent<Recorder>();
    SphereCollider* sensor = Sphere("Sensor", vec3(0), 0.5f, 0, true);
    sensor->GetGameObject()->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(Take().empty());
    sensor->GetGameObject()->AddComponent<Rigidbody>();
    Step();
    EXPECT_EQ(Take().size(), 2u);
}

}  // namespace
}  // namespace hideout::test
