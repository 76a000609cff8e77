/*
 * Checks how a world drives its objects and components: callback order within a frame, when
 * destroyed things read as gone and when their memory goes, deactivation, application events,
 * templates, errors thrown by callbacks, and layer names. The components here append lines to a
 * log held by the fixture; a test steps the world and compares the whole log with the expected
 * lines. The log is often cleared in between, so that a comparison covers just the calls since
 * then. Log::ProblemCount is compared as a difference, because it may already hold earlier
 * problems.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/tween_manager.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

using Log_ = std::vector<std::string>;

// Writes "tag:callback" for each callback, so the order of the lines is the order of the calls,
// even across recorders that share one log. The log is borrowed and must outlive the component,
// since OnDisable and OnDestroy write to it as well.
struct Recorder : Component {
    Log_* log;
    std::string tag;
    Recorder(Log_* l, std::string t) : log(l), tag(std::move(t)) {}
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
    Log_ log;
    // Members, not locals: objects left alive are freed after the test body, with the world.
    bool freed = false, otherFreed = false;
};

// AddComponent itself runs Awake and OnEnable, before any step. Start waits for the first frame,
// and FixedUpdate first shows up in the second one, where a step of 0.02 s gives exactly one call.
TEST_F(ObjectTest, FirstFrameRunsCallbacksInFrameOrder) {
    Create("a")->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (Log_{"a:Awake", "a:OnEnable"}));
    log.clear();
    W().Step(0.02);
    EXPECT_EQ(log, (Log_{"a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();
    W().Step(0.02);
    EXPECT_EQ(log, (Log_{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

// A recorder that, on its first Update, adds a second component, starts a sequence and a tween,
// so one log shows every phase of the frame.
struct Driver : Recorder {
    using Recorder::Recorder;
    // Limits the extra work to the first Update; otherwise every frame would add another b,
    // sequence and tween.
    bool spawned = false;
    // Takes the log pointer as a parameter, which the coroutine keeps as its own copy, so resuming
    // it does not go through the component.
    static Sequence Resume(Log_* log) {
        while (true) {
            // Waiting comes before the first line is written, so the frame that starts the
            // sequence logs nothing from it.
            co_await NextFrame();
            log->push_back("sequence");
        }
    }
    void Update() override {
        Recorder::Update();
        if (spawned) return;
        spawned = true;
        GetWorld().CreateObject("b")->AddComponent<Recorder>(log, "b");
        StartSequence(Resume(log));
        Log_* l = log;
        // 0.06 s is longer than one step of 0.05 s and shorter than two, so the call falls in the
        // second frame of the test.
        GetWorld().GetOrAddSystem<TweenManager>().DelayedCall(0.06f, [l] { l->push_back("tween"); });
    }
};

TEST_F(ObjectTest, FrameOrderAcrossTwoFrames) {
    Create("a")->AddComponent<Driver>(&log, "a");
    log.clear();
    // Two fixed steps of 0.02 s fit into 0.05 s, and 0.01 s is carried over to the next frame.
    W().Step(0.05);
    // Not started yet during the fixed steps; the component added in Update only wakes up.
    EXPECT_EQ(log, (Log_{"a:Start", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"}));
    log.clear();
    W().Step(0.05);
    // 0.01 s left over + 0.05 s = three fixed steps; b starts before the Updates of this frame.
    EXPECT_EQ(log, (Log_{"a:FixedUpdate", "a:FixedUpdate", "a:FixedUpdate", "b:Start", "a:Update", "b:Update",
                         "sequence", "tween", "a:LateUpdate", "b:LateUpdate"}));
}

// Makes the two halves of destruction visible separately: OnDestroy writes to the log, while the
// destructor sets the flag when the memory really goes.
struct Tracked : Component {
    bool* freed;
    Log_* log;
    // Set by a test after AddComponent, to make the object destroy itself in the middle of its own
    // Update.
    bool destroyInUpdate = false;
    Tracked(bool* f, Log_* l) : freed(f), log(l) {}
    ~Tracked() override { *freed = true; }
    void Update() override {
        log->push_back(GetGameObject()->name + ":Update");
        if (destroyInUpdate) {
            GetWorld().Destroy(GetGameObject());
            // Still safe to touch this frame: memory is only freed at the end of it.
            log->push_back(GetGameObject()->name + ":after destroy");
        }
    }
    void LateUpdate() override { log->push_back(GetGameObject()->name + ":LateUpdate"); }
    void OnDestroy() override { log->push_back(GetGameObject()->name + ":OnDestroy"); }
};

// Destroying the parent takes the child along. References and Find give nothing as soon as Destroy
// returns, and OnDestroy has already run, parent first, but the destructors wait for the end of
// the next stepped frame.
TEST_F(ObjectTest, DestroyedHierarchyReadsEmptyAtOnceAndIsFreedAtTheEndOfTheFrame) {
    bool& parentFreed = freed;
    bool& childFreed = otherFreed;
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", &parent->GetTransform());
    parent->AddComponent<Tracked>(&parentFreed, &log);
    Ref<Tracked> childComp(child->AddComponent<Tracked>(&childFreed, &log));
    Ref<GameObject> childRef(child);
    StepFrames(1);
    // Drops the Update and LateUpdate lines of the first frame, so only what Destroy causes is
    // compared.
    log.clear();
    W().Destroy(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childComp);
    EXPECT_EQ(W().Find("child"), nullptr);
    EXPECT_EQ(log, (Log_{"parent:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(childFreed);  // the current call stack may still use it
    log.clear();
    StepFrames(1);
    // Neither object gets another Update, although both are still in memory when this frame
    // begins.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(parentFreed);
    EXPECT_TRUE(childFreed);
    EXPECT_EQ(W().ObjectCount(), 0u);
}

// OnDestroy runs inside the Destroy call, so its line stands between the two lines that Update
// writes. The missing "self:LateUpdate" shows that a destroyed object is passed over for the rest
// of the frame, while the other object goes on as usual.
TEST_F(ObjectTest, DestroyInsideOwnUpdateSkipsTheRestOfTheFrame) {
    Create("self")->AddComponent<Tracked>(&freed, &log)->destroyInUpdate = true;
    GameObject* other = Create("other");
    other->AddComponent<Tracked>(&otherFreed, &log);
    StepFrames(1);
    EXPECT_EQ(log, (Log_{"self:Update", "self:OnDestroy", "self:after destroy", "other:Update", "other:LateUpdate"}));
    EXPECT_TRUE(freed);
    EXPECT_FALSE(otherFreed);
    EXPECT_EQ(W().ObjectCount(), 1u);
}

TEST_F(ObjectTest, DestroyingAComponentKeepsItsObject) {
    GameObject* go = Create("go");
    Tracked* t = go->AddComponent<Tracked>(&freed, &log);
    StepFrames(1);
    // Given a component instead of an object, Destroy removes just that component: it can't be
    // found at once, and is freed at the end of the next frame.
    W().Destroy(t);
    EXPECT_EQ(go->GetComponent<Tracked>(), nullptr);
    StepFrames(1);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_TRUE(go->Components().empty());
}

// The object is inactive before the component is added, which holds back Awake and OnEnable as
// well as Start. After activation they all run in the usual order; deactivating again gives
// OnDisable and no further updates.
TEST_F(ObjectTest, DeactivationDisablesAndDefersStart) {
    GameObject* go = Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>(&log, "a");
    StepFrames(2);
    EXPECT_TRUE(log.empty());  // never awake while inactive
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(log, (Log_{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();
    go->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(log, (Log_{"a:OnDisable"}));
}

struct AppWatcher : Component {
    Log_* log;
    explicit AppWatcher(Log_* l) : log(l) {}
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

// Of the four watchers two are told, so each event appears twice in the log. Being disabled
// doesn't matter once a component has been awake; being destroyed or never awoken does.
TEST_F(ObjectTest, PauseResumeAndQuitReachEveryLiveAwakeComponentOnce) {
    Create("on")->AddComponent<AppWatcher>(&log);
    Create("disabled")->AddComponent<AppWatcher>(&log)->SetEnabled(false);  // still told
    GameObject* asleep = Create("asleep");
    asleep->SetActive(false);
    asleep->AddComponent<AppWatcher>(&log);  // never awoken: not told
    // AddComponent returns the component, so this destroys the watcher and not the object "gone".
    W().Destroy(Create("gone")->AddComponent<AppWatcher>(&log));
    W().SendApplicationPause(true);
    W().SendApplicationPause(true);  // no change, no call
    EXPECT_TRUE(W().IsPaused());
    W().SendApplicationPause(false);
    EXPECT_FALSE(W().QuitRequested());
    W().SendApplicationQuit();
    EXPECT_EQ(log, (Log_{"pause", "pause", "resume", "resume", "quit", "quit"}));
    EXPECT_TRUE(W().QuitRequested());
}

TEST_F(ObjectTest, TemplatesBuildAFreshHierarchyFromTheirDataEveryTime) {
    Template crate{"crate", {{"name", "Crate"}, {"parts", 2}}, [](World& w, const nlohmann::json& data) -> GameObject* {
                       // Refuses before creating anything, so a failed build leaves no half-made
                       // hierarchy behind.
                       if (!data.contains("name")) return nullptr;
                       GameObject* root = w.CreateObject(data["name"].get<std::string>());
                       for (int i = 0; i < data["parts"].get<int>(); ++i) w.CreateObject("part", &root->GetTransform());
                       return root;
                   }};
    GameObject* holder = Create("holder");
    GameObject* a = W().Instantiate(crate);
    // The second argument becomes the parent of the new root.
    GameObject* b = W().Instantiate(crate, &holder->GetTransform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name, "Crate");
    EXPECT_EQ(a->GetTransform().Children().size(), 2u);
    EXPECT_EQ(b->GetTransform().Parent(), &holder->GetTransform());
    // Unusable data or a missing builder: logged, nothing built.
    const int problems = Log::ProblemCount();
    // Counted after a and b exist, so only leftovers of the two failed builds could change it.
    const size_t objects = W().ObjectCount();
    // An empty object has no "name", so the crate's builder returns null; the next template has no
    // builder to call. Each adds one problem.
    EXPECT_EQ(W().Instantiate(Template{"broken", nlohmann::json::object(), crate.build}), nullptr);
    EXPECT_EQ(W().Instantiate(Template{"empty", {}, {}}), nullptr);
    EXPECT_EQ(Log::ProblemCount(), problems + 2);
    EXPECT_EQ(W().ObjectCount(), objects);
}

// An error thrown by a component's callback ends that call only: the frame and the other
// components go on, and the component is called again next frame.
TEST_F(ObjectTest, AnErrorInACallbackEndsThatCallOnly) {
    struct Thrower : Component {
        int updates = 0;
        void Start() override { throw std::runtime_error("no start"); }
        void Update() override {
            ++updates;
            throw std::out_of_range("RescueReloadDuration");
        }
    };
    // Created before the recorder, so its errors come up in a frame that still has the recorder to
    // serve.
    Thrower* thrower = Create("thrower")->AddComponent<Thrower>();
    Create("after")->AddComponent<Recorder>(&log, "after");
    W().sceneLoaded.Subscribe([](const Scene&, LoadSceneMode) { throw std::runtime_error("handler"); });
    W().AddSceneToBuildList("Other", [](World&, const Scene&) {});
    // Index 0 is "Other", the first scene put on the build list in this test.
    W().LoadSceneAsync(0, LoadSceneMode::Additive);
    const int problems = Log::ProblemCount();
    StepFrames(2);
    // Start threw, yet Update still runs in both frames, and Start isn't tried again, as the
    // problem count below confirms.
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after:LateUpdate"), 2);
    EXPECT_EQ(W().SceneCount(), 2) << "the scene loaded although its handler failed";
    EXPECT_EQ(Log::ProblemCount(), problems + 4);  // Start, two Updates, the handler
}

TEST_F(ObjectTest, LayersByName) {
    W().layers.Define(8, "Player");
    EXPECT_EQ(W().layers.NameToLayer("Player"), 8);
    // "Water" is known without a Define call in this test.
    EXPECT_EQ(W().layers.NameToLayer("Water"), 4);
    const int problems = Log::ProblemCount();
    EXPECT_EQ(W().layers.NameToLayer("Nope"), -1);
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    // A name that is not found adds no bit: bits 0 and 8 give 1 + 256 = 257.
    EXPECT_EQ(W().layers.GetMask({"Default", "Player", "Nope"}), (1u << 0) | (1u << 8));
    EXPECT_EQ(W().layers.LayerToName(8), "Player");
}

}  // namespace
}  // namespace hideout::test
