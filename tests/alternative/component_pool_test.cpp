// The component pool: copies made in advance, first-in first-out reuse, giving back, the sibling
// order of copies in use, copies without the asked-for component, and copies that outlive (or do
// not outlive) the level they were used in.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/alternative/level/component_pool_factory.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

using alt::ComponentPoolFactory;

struct CageBars : Component {};
struct Padlock : Component {};  // what no copy has

class ComponentPoolTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        content_ = Create("Content");
        storage_ = Create("Storage");
    }

    // A pool of "Cage" copies (each with CageBars) on an object of its own, made the way a layout
    // makes it: values set before the object is first active.
    ComponentPoolFactory* MakePool(int count, bool withStorage = true) {
        GameObject* o = Create("CagesPool");
        o->SetActive(false);
        auto* pool = o->AddComponent<ComponentPoolFactory>();
        pool->_template.name = "Cage";
        pool->_template.build = [this](World& w, const nlohmann::json&) {
            ++built_;
            GameObject* cage = w.CreateObject("Cage " + std::to_string(built_));
            cage->AddComponent<CageBars>();
            return cage;
        };
        pool->_count = count;
        pool->_content = content_;
        if (withStorage) pool->_poolStorage = storage_;
        o->SetActive(true);
        return pool;
    }

    static std::vector<std::string> Names(const Transform& parent) {
        std::vector<std::string> out;
        for (Transform* t : parent.Children())
            if (t->GetGameObject()->IsAlive()) out.push_back(t->GetGameObject()->name);
        return out;
    }

    GameObject* content_ = nullptr;
    GameObject* storage_ = nullptr;
    int built_ = 0;
};

TEST_F(ComponentPoolTest, CopiesAreMadeInAdvanceAndReusedFirstInFirstOut) {
    ComponentPoolFactory* pool = MakePool(3);
    EXPECT_EQ(built_, 3);
    EXPECT_EQ(pool->CountInstances(), 0);
    EXPECT_EQ(pool->CountWaiting(), 3);
    for (Transform* t : storage_->GetTransform().Children())
        EXPECT_FALSE(t->GetGameObject()->ActiveSelf()) << "waiting copies are inactive";

    // Four at once: one more is made.
    std::vector<CageBars*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(pool->Get<CageBars>());
    EXPECT_EQ(built_, 4);
    EXPECT_EQ(pool->CountInstances(), 4);
    EXPECT_EQ(Names(content_->GetTransform()), (std::vector<std::string>{"Cage 1", "Cage 2", "Cage 3", "Cage 4"}))
        << "in use: under the content, in the order taken";
    for (CageBars* c : taken) EXPECT_TRUE(c->GetGameObject()->ActiveInHierarchy());

    // Given back out of order, they come out again in the order they went in.
    pool->Release(taken[2]);
    pool->Release(&taken[0]->GetTransform());
    pool->Release(taken[0]);  // no longer in use: nothing happens
    EXPECT_EQ(pool->CountInstances(), 2);
    EXPECT_EQ(pool->CountWaiting(), 2);
    EXPECT_FALSE(taken[2]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(taken[2]->GetTransform().Parent(), &storage_->GetTransform());
    EXPECT_EQ(pool->Get<GameObject>()->name, "Cage 3");
    EXPECT_EQ(pool->Get<Transform>(0)->GetGameObject()->name, "Cage 1");
    EXPECT_EQ(Names(content_->GetTransform()), (std::vector<std::string>{"Cage 1", "Cage 2", "Cage 4", "Cage 3"}))
        << "Get(0) puts its copy first, Get() last";

    pool->ReleaseAllInstances();
    EXPECT_EQ(pool->CountInstances(), 0);
    EXPECT_EQ(pool->CountWaiting(), 4);
    EXPECT_EQ(built_, 4) << "nothing made while copies wait";
    EXPECT_TRUE(Names(content_->GetTransform()).empty());

    pool->Dispose();
    StepFrames(1);
    EXPECT_EQ(pool->CountWaiting(), 0);
    EXPECT_TRUE(Names(storage_->GetTransform()).empty()) << "disposed copies are destroyed";
}

TEST_F(ComponentPoolTest, CopiesPutBackInUseComeFirstAndTheRestCanBeHidden) {
    ComponentPoolFactory* pool = MakePool(3);
    GameObject* a = pool->Get<GameObject>();
    GameObject* b = pool->Get<GameObject>();
    pool->PutInstancesToPool();
    EXPECT_EQ(pool->CountInstances(), 0);
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf()) << "put back as they are";
    EXPECT_EQ(a->GetTransform().Parent(), &content_->GetTransform());

    EXPECT_EQ(pool->Get<GameObject>(), a);
    pool->HideUnusedInstances();
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(pool->Get<GameObject>(), b) << "then the rest, in order";
    EXPECT_EQ(pool->CountWaiting(), 1);
}

TEST_F(ComponentPoolTest, ACopyWithoutTheAskedForComponentStaysInThePool) {
    ComponentPoolFactory* pool = MakePool(1);
    EXPECT_EQ(pool->Get<Padlock>(), nullptr);
    EXPECT_EQ(pool->CountWaiting(), 1) << "not lost";
    EXPECT_EQ(pool->CountInstances(), 0);
    CageBars* first = pool->Get<CageBars>();
    ASSERT_NE(first, nullptr) << "the same copy serves the next request";
    EXPECT_EQ(first->GetGameObject()->name, "Cage 1");

    // With none waiting, a new copy is made for the request; it waits, inactive, in storage.
    EXPECT_EQ(pool->Get<Padlock>(), nullptr);
    EXPECT_EQ(built_, 2);
    EXPECT_EQ(pool->CountWaiting(), 1);
    GameObject* made = storage_->GetTransform().Children().back()->GetGameObject();
    EXPECT_FALSE(made->ActiveSelf());
    EXPECT_EQ(pool->Get<CageBars>()->GetGameObject(), made);
}

TEST_F(ComponentPoolTest, AGivenBackCopyOutlivesTheLevelAndADestroyedOneIsNeverHandedOut) {
    // Without a storage of its own the pool keeps given-back copies under its own object.
    ComponentPoolFactory* pool = MakePool(2, false);
    GameObject* level = Create("Level");
    GameObject* unit = Create("Unit", &level->GetTransform());
    Transform* kept = pool->Get<Transform>();
    Transform* lost = pool->Get<Transform>();
    kept->SetParent(&unit->GetTransform());
    lost->SetParent(&unit->GetTransform());
    pool->Release(kept);
    EXPECT_EQ(kept->Parent(), &pool->GetTransform());

    W().Destroy(level);  // the level goes with a copy still in use
    StepFrames(1);
    EXPECT_TRUE(kept->GetGameObject()->IsAlive()) << "the given-back copy survives";
    EXPECT_EQ(pool->CountInstances(), 0) << "the destroyed one is no longer counted in use";
    pool->ReleaseAllInstances();
    EXPECT_EQ(pool->CountWaiting(), 1);

    GameObject* next = pool->Get<GameObject>();
    GameObject* another = pool->Get<GameObject>();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(another, nullptr);
    EXPECT_EQ(next, kept->GetGameObject());
    EXPECT_TRUE(another->IsAlive());
    EXPECT_EQ(built_, 3) << "the lost copy is replaced";

    // A waiting copy destroyed by someone else is dropped too.
    pool->ReleaseAllInstances();
    W().Destroy(next);
    EXPECT_EQ(pool->Get<GameObject>(), another);
    EXPECT_TRUE(pool->Get<GameObject>()->IsAlive());
}

TEST_F(ComponentPoolTest, TenLevelPlaysInARowLeaveAsManyCopiesAsOne) {
    ComponentPoolFactory* pool = MakePool(2);
    size_t objectsAfterFirst = 0;
    for (int play = 0; play < 10; ++play) {
        GameObject* level = Create("Level");
        for (int caught = 0; caught < 3; ++caught) {
            GameObject* unit = Create("Unit", &level->GetTransform());
            pool->Get<Transform>()->SetParent(&unit->GetTransform(), false);
        }
        pool->ReleaseAllInstances();  // the play ends
        W().Destroy(level);           // and its scene goes
        StepFrames(1);
        if (play == 0) objectsAfterFirst = W().ObjectCount();
        EXPECT_EQ(W().ObjectCount(), objectsAfterFirst) << "play " << play;
    }
    EXPECT_EQ(built_, 3);
    EXPECT_EQ(pool->CountWaiting(), 3);
}

TEST_F(ComponentPoolTest, APoolThatCannotMakeACopyHandsOutNothing) {
    GameObject* o = Create("Broken");
    o->SetActive(false);
    auto* pool = o->AddComponent<ComponentPoolFactory>();
    pool->_count = 2;
    pool->_template.name = "Cage";
    pool->_template.build = [](World&, const nlohmann::json&) -> GameObject* { return nullptr; };
    o->SetActive(true);
    EXPECT_EQ(pool->CountWaiting(), 0);
    EXPECT_EQ(pool->Get<Transform>(), nullptr);
    EXPECT_EQ(pool->CountInstances(), 0);
}

}  // namespace
}  // namespace hideout::test
