// The per-frame passes visit only started, active, enabled components whose type overrides the
// callback, in registration order, and changes made during a pass take effect in it exactly as a
// walk over every component would see them.
#include <functional>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace hideout::test {
namespace {

using Log_ = std::vector<std::string>;

struct Plain : Component {};
struct UpdatesOnly : Component {
    void Update() override {}
};
struct InheritsAnUpdate : UpdatesOnly {
    void LateUpdate() override {}
};
struct OverridesPrivately : Component {
private:
    void FixedUpdate() override {}
};
struct HidesWithAnOverload : Component {
    void Update() override {}
    void Update(int) {}
};

static_assert(OverriddenFrameCallbacks<Plain>() == 0);
static_assert(OverriddenFrameCallbacks<UpdatesOnly>() == kUpdateCallback);
static_assert(OverriddenFrameCallbacks<InheritsAnUpdate>() == (kUpdateCallback | kLateUpdateCallback));
// What the test cannot see through counts as overridden.
static_assert(OverriddenFrameCallbacks<OverridesPrivately>() == kFixedUpdateCallback);
static_assert(OverriddenFrameCallbacks<HidesWithAnOverload>() == kUpdateCallback);

// Logs its Update and LateUpdate; `act` runs once, in the Update of the frame it is set for.
struct Actor : Component {
    Log_* log = nullptr;
    std::function<void()> act;
    void Start() override { log->push_back(GetGameObject()->name + ":Start"); }
    void Update() override {
        log->push_back(GetGameObject()->name);
        if (auto f = std::move(act)) {
            act = nullptr;
            f();
        }
    }
    void LateUpdate() override { log->push_back(GetGameObject()->name + ":Late"); }
};

struct FixedOnly : Component {
    Log_* log = nullptr;
    void FixedUpdate() override { log->push_back(GetGameObject()->name + ":Fixed"); }
};

class FramePassTest : public TestWorld {
protected:
    Log_ log;
    Actor* Add(const std::string& name) {
        Actor* a = Create(name)->AddComponent<Actor>();
        a->log = &log;
        return a;
    }
    Log_ Updates(int frames) {
        log.clear();
        StepFrames(frames);
        Log_ out;
        for (const std::string& s : log)
            if (s.find(':') == std::string::npos) out.push_back(s);
        return out;
    }
};

TEST_F(FramePassTest, ChangesDuringAPassTakeEffectAsAWalkOverEveryComponentWouldSeeThem) {
    struct Case {
        const char* name;
        // Run before the frame, when a, b and c (registered in that order) have started.
        std::function<void(Actor* a, Actor* b, Actor* c)> set;
        Log_ frame, next;
    };
    const Case cases[] = {
        {"a disables c: c is skipped at once",
         [](Actor* a, Actor*, Actor* c) { a->act = [c] { c->SetEnabled(false); }; },
         {"a", "b"},
         {"a", "b"}},
        {"a enables c: c runs in the same pass",
         [](Actor* a, Actor*, Actor* c) {
             c->SetEnabled(false);
             a->act = [c] { c->SetEnabled(true); };
         },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"c enables a: a has had its turn and runs next frame, first again",
         [](Actor* a, Actor*, Actor* c) {
             a->SetEnabled(false);
             c->act = [a] { a->SetEnabled(true); };
         },
         {"b", "c"},
         {"a", "b", "c"}},
        {"b disables and enables itself: it runs once",
         [](Actor*, Actor* b, Actor*) {
             b->act = [b] {
                 b->SetEnabled(false);
                 b->SetEnabled(true);
             };
         },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"b disables a and c, then enables both: only c runs in this pass",
         [](Actor* a, Actor* b, Actor* c) {
             b->act = [a, c] {
                 a->SetEnabled(false);
                 c->SetEnabled(false);
                 a->SetEnabled(true);
                 c->SetEnabled(true);
             };
         },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"a deactivates c's object",
         [](Actor* a, Actor*, Actor* c) { a->act = [c] { c->GetGameObject()->SetActive(false); }; },
         {"a", "b"},
         {"a", "b"}},
        {"a destroys b",
         [](Actor* a, Actor* b, Actor*) { a->act = [b] { b->GetWorld().Destroy(b->GetGameObject()); }; },
         {"a", "c"},
         {"a", "c"}},
        {"b reactivates a and c: c runs now, a next frame in its place",
         [](Actor* a, Actor* b, Actor* c) {
             a->GetGameObject()->SetActive(false);
             c->GetGameObject()->SetActive(false);
             b->act = [a, c] {
                 a->GetGameObject()->SetActive(true);
                 c->GetGameObject()->SetActive(true);
             };
         },
         {"b", "c"},
         {"a", "b", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Actor* a = Add("a");
        Actor* b = Add("b");
        Actor* c = Add("c");
        const Ref<GameObject> objects[] = {a->GetGameObject(), b->GetGameObject(), c->GetGameObject()};
        StepFrames(1);
        k.set(a, b, c);
        EXPECT_EQ(Updates(1), k.frame);
        EXPECT_EQ(Updates(1), k.next);
        for (const Ref<GameObject>& o : objects) W().Destroy(o.Get());
        StepFrames(1);
    }
}

TEST_F(FramePassTest, EachPassVisitsWhatOverridesItsCallbackInRegistrationOrder) {
    Actor* a = Add("a");
    Create("plain")->AddComponent<Plain>();
    FixedOnly* f = Create("f")->AddComponent<FixedOnly>();
    f->log = &log;
    Actor* b = Add("b");
    b->act = [this] { Add("d"); };  // added in Update: starts next frame, after everyone
    StepFrames(1);
    a->SetEnabled(false);
    a->SetEnabled(true);  // back in its place, not at the end
    log.clear();
    W().Step(0.02);
    EXPECT_EQ(log, (Log_{"f:Fixed", "d:Start", "a", "b", "d", "a:Late", "b:Late", "d:Late"}));
}

TEST_F(FramePassTest, StartsKeepTheirOrderWhenSomethingIsAddedWhileOthersWait) {
    // b's Start adds x while c waits inactive: x was queued behind b, c behind x.
    GameObject* waiting = Create("c");
    waiting->SetActive(false);
    struct Spawner : Actor {
        void Start() override {
            Actor::Start();
            Actor* x = GetWorld().CreateObject("x")->AddComponent<Actor>();
            x->log = log;
            x->GetGameObject()->SetActive(false);
        }
    };
    Add("a");
    Spawner* b = Create("b")->AddComponent<Spawner>();
    b->log = &log;
    // c registers after b and before x, but once the first pass has left it waiting it is queued
    // behind x; the Update passes keep registration order.
    waiting->AddComponent<Actor>()->log = &log;
    log.clear();
    StepFrames(1);
    EXPECT_EQ(log, (Log_{"a:Start", "b:Start", "a", "b", "a:Late", "b:Late"}));
    W().FindIncludingInactive("x")->SetActive(true);
    waiting->SetActive(true);
    log.clear();
    StepFrames(1);
    EXPECT_EQ(log, (Log_{"x:Start", "c:Start", "a", "b", "c", "x", "a:Late", "b:Late", "c:Late", "x:Late"}));
}

}  // namespace
}  // namespace hideout::test
