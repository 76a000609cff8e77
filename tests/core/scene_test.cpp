/*
 * Checks loading and unloading of scenes: requests return an operation at once and are carried out
 * in a later frame, which then raises sceneLoaded or sceneUnloaded. The fixture puts two small
 * scenes on the build list and records the names both events report. Tests request a change, step
 * the frames and look at the operation, the objects and the list of loaded scenes. The world
 * begins with one scene, "Main", which counts in the totals.
 */
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// Gives FindObjectsOfType something to count in each scene.
struct Marker : Component {
    int id = 0;
    explicit Marker(int i) : id(i) {}
};

class SceneTest : public TestWorld {
protected:
    void SetUp() override {
        // Comes first, because the lines below already use the world.
        TestWorld::SetUp();
        W().sceneLoaded.Subscribe([this](const Scene& s, LoadSceneMode) { loaded.push_back(s.name); });
        W().sceneUnloaded.Subscribe([this](const Scene& s) { unloaded.push_back(s.name); });
        // Gives "Level" build index 0 and "Hud" index 1. The builders run later, when a scene
        // loads, so they capture the name pointer by value; it points to a string literal and
        // stays valid after the loop.
        for (const char* name : {"Level", "Hud"})
            W().AddSceneToBuildList(name, [name](World& w, const Scene&) {
                w.CreateObject(std::string(name) + "Root")->AddComponent<Marker>(2);
            });
    }
    // Names in the order the events arrived, so a test can check order as well as number.
    std::vector<std::string> loaded, unloaded;
};

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    StepFrames(1);
    auto op = W().LoadSceneAsync("Level", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    int completed = 0;
    op->completed = [&] { ++completed; };
    // Right after the request nothing has happened yet: no event, no object, no callback. One
    // frame later all of it is there.
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(W().Find("LevelRoot"), nullptr);
    StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Level"}));
    ASSERT_NE(W().Find("LevelRoot"), nullptr);
    // The root built by the scene's builder belongs to the new scene, not to the one that was
    // active when the load was requested.
    EXPECT_EQ(W().Find("LevelRoot")->SceneHandle(), op->sceneHandle);
    // Unknown scenes are reported and give no operation.
    const int problems = Log::ProblemCount();
    EXPECT_FALSE(W().LoadSceneAsync("Nowhere"));
    // The build list has just two entries, so 7 is out of range.
    EXPECT_FALSE(W().LoadSceneAsync(7));
    EXPECT_EQ(Log::ProblemCount(), problems + 2);
}

TEST_F(SceneTest, AdditiveKeepsSingleReplacesButKeepsDontDestroyOnLoad) {
    GameObject* old = Create("old");
    old->AddComponent<Marker>(1);
    GameObject* kept = Create("kept");
    // Takes the object out of "Main", so it survives when the Single load below unloads that
    // scene.
    W().DontDestroyOnLoad(kept);
    W().LoadSceneAsync("Level", LoadSceneMode::Additive);
    StepFrames(1);
    // "Main" and "Level"; the place where kept objects live is not counted.
    EXPECT_EQ(W().SceneCount(), 2);
    EXPECT_NE(W().Find("old"), nullptr);
    // FindObjectOfType looks through every loaded scene.
    EXPECT_EQ(W().FindObjectsOfType<Marker>().size(), 2u);

    W().LoadSceneAsync("Hud", LoadSceneMode::Single);
    StepFrames(1);
    EXPECT_EQ(W().SceneCount(), 1);
    EXPECT_EQ(W().Find("old"), nullptr);
    EXPECT_EQ(W().Find("LevelRoot"), nullptr);
    EXPECT_NE(W().Find("HudRoot"), nullptr);
    EXPECT_NE(W().Find("kept"), nullptr);
    EXPECT_EQ(W().ActiveScene().name, "Hud");
    // The Single load removes both earlier scenes, in the order they were loaded.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Main", "Level"}));
}

TEST_F(SceneTest, UnloadRaisesSceneUnloaded) {
    auto op = W().LoadSceneAsync("Level", LoadSceneMode::Additive);
    StepFrames(1);
    const int handle = op->sceneHandle;
    // A Ref reads empty once its object is destroyed, where a plain pointer would dangle after the
    // unload.
    Ref<GameObject> root(W().Find("LevelRoot"));
    auto un = W().UnloadSceneAsync(handle);
    ASSERT_TRUE(un);
    // Unloading is put off like loading: the object is alive until the next frame.
    EXPECT_TRUE(root);
    StepFrames(1);
    EXPECT_TRUE(un->isDone);
    EXPECT_FALSE(root);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Level"}));
    EXPECT_EQ(W().GetScene(handle), nullptr);
    EXPECT_EQ(W().SceneCount(), 1);
}

TEST_F(SceneTest, LoadRequestedDuringAFrameCompletesOnTheNextOne) {
    struct Loader : Component {
        void Update() override {
            // Asks once and keeps the operation; without the check each frame would request
            // another load.
            if (!op) op = GetWorld().LoadSceneAsync("Level", LoadSceneMode::Additive);
        }
        std::shared_ptr<AsyncOperation> op;
    };
    Loader* l = Create("loader")->AddComponent<Loader>();
    StepFrames(1);
    ASSERT_TRUE(l->op);
    // The request was made in the middle of this frame, and the same frame doesn't carry it out.
    EXPECT_FALSE(l->op->isDone);
    StepFrames(1);
    EXPECT_TRUE(l->op->isDone);
}

TEST_F(SceneTest, LoadedHandlersSeeTheSceneEvenWhenAnEarlierOneCreatesScenes) {
    std::string seen;
    W().sceneLoaded.Subscribe([this](const Scene&, LoadSceneMode) {
        // Adding 16 scenes is meant to make the world's storage of scenes grow while the event is
        // still being raised. The reference handed to the next handler has to stay valid through
        // that.
        for (int i = 0; i < 16; ++i) W().CreateScene("extra" + std::to_string(i));
    });
    W().sceneLoaded.Subscribe([&](const Scene& s, LoadSceneMode) { seen = s.name; });
    W().LoadSceneAsync("Level", LoadSceneMode::Additive);
    StepFrames(1);
    EXPECT_EQ(seen, "Level");
}

TEST_F(SceneTest, BuildListPathsLoadedScenesByIndexAndRootsInOrder) {
    // The fixture has already added two scenes, so this one gets index 2. The last argument is its
    // path.
    const int third = W().AddSceneToBuildList(
        "Arena",
        [](World& w, const Scene&) {
            for (const char* name : {"first", "second", "third"}) w.CreateObject(name);
            // Has a parent, so it must not show up among the roots below.
            w.CreateObject("child", &w.Find("first")->GetTransform());
        },
        "levels/Arena.json");
    EXPECT_EQ(third, 2);
    EXPECT_EQ(W().BuildSceneCount(), 3);
    EXPECT_EQ(W().ScenePathByBuildIndex(2), "levels/Arena.json");
    EXPECT_EQ(W().ScenePathByBuildIndex(0), "Level") << "without a path, the name";
    const int problems = Log::ProblemCount();
    // Valid indices are 0 to 2; 3 and -1 lie just outside either end. Each gives an empty path and
    // one problem.
    EXPECT_EQ(W().ScenePathByBuildIndex(3), "");
    EXPECT_EQ(W().ScenePathByBuildIndex(-1), "");
    EXPECT_EQ(Log::ProblemCount(), problems + 2);

    GameObject* kept = Create("kept");
    W().DontDestroyOnLoad(kept);
    W().LoadSceneAsync(2, LoadSceneMode::Additive);
    // Both loads finish in the same frame, in the order they were requested.
    W().LoadSceneAsync("Hud", LoadSceneMode::Additive);
    StepFrames(1);
    // Load order, the keep-across-scenes scene left out.
    ASSERT_EQ(W().SceneCount(), 3);
    EXPECT_EQ(W().GetSceneAt(0)->name, "Main");
    EXPECT_EQ(W().GetSceneAt(1)->name, "Arena");
    EXPECT_EQ(W().GetSceneAt(2)->name, "Hud");
    EXPECT_EQ(W().GetSceneAt(3), nullptr);
    EXPECT_EQ(W().GetSceneAt(-1), nullptr);
    std::vector<std::string> roots;
    for (GameObject* o : W().GetRootGameObjects(W().GetSceneAt(1)->handle)) roots.push_back(o->name);
    EXPECT_EQ(roots, (std::vector<std::string>{"first", "second", "third"}));
    W().UnloadSceneAsync(W().GetSceneAt(1)->handle);
    StepFrames(1);
    // "Hud" moved from index 2 to 1 when "Arena" went. Indices shift on unload, so the unload
    // itself is asked for by handle.
    EXPECT_EQ(W().GetSceneAt(1)->name, "Hud");
}

TEST_F(SceneTest, AnObjectKeptUntilTheEndOfTheFrameIsLetGoThen) {
    struct Releaser : Component {
        std::shared_ptr<int> held = std::make_shared<int>(3);
        std::weak_ptr<int> watch;
        bool aliveInLateUpdate = false;
        void Update() override {
            // Has to come before the move, which leaves held empty; from then on the world has the
            // only owning pointer.
            watch = held;
            GetWorld().KeepUntilEndOfFrame(std::move(held));
        }
        void LateUpdate() override { aliveInLateUpdate = !watch.expired(); }
    };
    Releaser* r = Create("releaser")->AddComponent<Releaser>();
    // Just one frame: a second Update would set watch from the emptied held, and LateUpdate would
    // overwrite the result with false.
    StepFrames(1);
    EXPECT_TRUE(r->aliveInLateUpdate);
    EXPECT_TRUE(r->watch.expired());
}

}  // namespace
}  // namespace hideout::test
