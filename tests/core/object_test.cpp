#include <string>
#include <vector>

#include "support/test_world.h"

namespace hideout::test {
namespace {

struct Recorder : Component {
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Awake() override { log->push_back(tag + ":Awake"); }
    void OnEnable() override { log->push_back(tag + ":OnEnable"); }
    void Start() override { log->push_back(tag + ":Start"); }
    void FixedUpdate() override { log->push_back(tag + ":FixedUpdate"); }
    void Update() override { log->push_back(tag + ":Update"); }
    void LateUpdate() override { log->push_back(tag + ":LateUpdate"); }
    void OnDisable() override { log->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ":OnDestroy"); }
};

class ObjectTest : public TestWorld {
protected:
    std::vector<std::string> log;
};

TEST_F(ObjectTest, FirstFrameRunsCallbacksInFrameOrder) {
    Create("a")->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    log.clear();
    W().Step(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();
    W().Step(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(ObjectTest, DestroyedObjectReadsEmptyAtOnceAndGetsNoMoreCallbacks) {
    GameObject* go = Create("a");
    auto* r = go->AddComponent<Recorder>(&log, "a");
    Ref<Recorder> handle(r);
    Ref<GameObject> goHandle(go);
    StepFrames(1);
    log.clear();
    W().Destroy(go);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(goHandle);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
    log.clear();
    StepFrames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(W().ObjectCount(), 0u);
}

}  // namespace
}  // namespace hideout::test
