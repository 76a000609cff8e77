/*
 * Checks the game's small helpers one group at a time: listener lists, guarded calls of
 * std::function, angles and random draws, string splitting, array growth and scene singletons. The
 * first groups work on local values alone. The singleton tests run on a TestWorld, because there
 * the result depends on objects waking, being destroyed and surviving a scene load, and they step
 * frames to let those changes happen. Recorder and the handler structs give the listener tests
 * methods to bind, and Manager and LocalOnly are the two singleton flavours, kept across scenes or
 * left to their scene.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "game/util/action_extensions.h"
#include "game/util/array_utils.h"
#include "game/util/math_util.h"
#include "game/util/one_listener.h"
#include "game/util/scene_singleton.h"
#include "game/util/string_util.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// --- Listener lists ------------------------------------------------------------------------------

struct Recorder {
    // Both handlers write to one log, so it shows the order in which they ran as well as their
    // arguments.
    std::vector<std::string> log;
    void A(int v) { log.push_back("A" + std::to_string(v)); }
    void B(int v) { log.push_back("B" + std::to_string(v)); }
};

TEST(OneListenerTest, AddRemoveContainsAndOrder) {
    Recorder r;
    OneListener<int> list;
    using Cb = Callback<int>;
    list.Add(Cb::Member(&r, &Recorder::A));
    list.Add(Cb::Member(&r, &Recorder::B));
    // Every Member call builds a new Callback, so this matches by object and method and not by the
    // Callback that was added.
    EXPECT_TRUE(list.Contains(Cb::Member(&r, &Recorder::A)));
    EXPECT_EQ(list.Count(), 2);
    // Re-adding moves A to the end: its old slot empties, the count stays.
    list.Add(Cb::Member(&r, &Recorder::A));
    EXPECT_EQ(list.Count(), 2);
    // The slots are now empty, B, A: three slots for two listeners. The empty one stays until a
    // raise compacts the list.
    EXPECT_EQ(list.SlotCount(), 3u);
    list.Invoke(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"B1", "A1"}));
    EXPECT_EQ(list.SlotCount(), 2u);  // compacted after the raise
    // Remove of an absent callback changes nothing; a present one empties its slot.
    Recorder other;
    // The same method on another object is a different listener, so r's entries stay.
    list.Remove(Cb::Member(&other, &Recorder::A));
    EXPECT_EQ(list.Count(), 2);
    list.Remove(Cb::Member(&r, &Recorder::B));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Contains(Cb::Member(&r, &Recorder::B)));
    // With a single listener, re-adding changes nothing.
    list.Add(Cb::Member(&r, &Recorder::A));
    EXPECT_EQ(list.Count(), 1);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SlotCount(), 0u);
}

TEST(OneListenerTest, ChangesDuringARaise) {
    OneListener<> list;
    std::vector<std::string> log;
    // Declared ahead because the first lambda captures them by reference. self and second are
    // filled in by Add after the lambda is written, but before Invoke runs it.
    Callback<> self, late, second;
    late = Callback<>([&] { log.push_back("late"); });
    self = list.Add([&] {
        log.push_back("self");
        list.Remove(self);    // not called again, list compacted afterwards
        list.Add(late);       // added during the raise: not called in it
        list.Remove(second);  // removed before its turn: not called
    });
    second = list.Add([&] { log.push_back("second"); });
    list.Add([&] { log.push_back("third"); });
    list.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"self", "third"}));
    // Four listeners were added in all. The raise removed self and second, which leaves third and
    // late, and the two emptied slots are gone once it ends.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.SlotCount(), 2u);
    log.clear();
    list.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"third", "late"}));
}

void FreeListener(int) {}

struct BaseHandler {
    int got = 0;
    void OnValue(int v) { got += v; }
    void Peek(int) const {}
};
// Adds nothing of its own, so &DerivedHandler::OnValue names a method that belongs to BaseHandler.
struct DerivedHandler : BaseHandler {};

TEST(OneListenerTest, IdentityKinds) {
    int key = 0;
    OneListener<int> list;
    list.Add(Callback<int>(&key, [](int) {}));
    EXPECT_TRUE(list.Contains(Callback<int>(&key, [](int) {})));  // same key, same listener
    list.Add(&FreeListener);
    EXPECT_TRUE(list.Contains(&FreeListener));
    Callback<int> lambda = [](int) {};
    EXPECT_FALSE(list.Contains(lambda));
    list.Add(lambda);
    // The list recognises the Callback object that was added, so code that wants to find or remove
    // a lambda later has to keep that object.
    EXPECT_TRUE(list.Contains(lambda));
    EXPECT_FALSE(list.Contains(Callback<int>([](int) {})));  // every bare lambda is its own listener
    EXPECT_EQ(list.Count(), 3);
    // A method inherited from a base class, and a const one, keep their identity too.
    DerivedHandler d;
    list.Add(Callback<int>::Member(&d, &DerivedHandler::OnValue));
    list.Add(Callback<int>::Member(&d, &BaseHandler::Peek));
    // Looked up by another route than the one used to add them: OnValue through the base class
    // name, Peek through a const base pointer. Both still name the same object and method.
    EXPECT_TRUE(list.Contains(Callback<int>::Member(&d, &BaseHandler::OnValue)));
    EXPECT_TRUE(list.Contains(Callback<int>::Member(static_cast<const BaseHandler*>(&d), &BaseHandler::Peek)));
    list.Invoke(3);
    EXPECT_EQ(d.got, 3);
    // The keyed callback, the free function, the kept lambda and the two methods. The failed
    // lookups added nothing.
    EXPECT_EQ(list.Count(), 5);
    OneListener<int, std::string, float, bool> four;
    std::string got;
    four.Add([&](int a, std::string b, float c, bool d) { got = std::to_string(a) + b + (d ? "y" : "n"); });
    four.Invoke(4, "x", 1.0f, true);
    EXPECT_EQ(got, "4xy");
}

// --- SafeInvoke ------------------------------------------------------------------------------------

TEST(ActionExtensionsTest, InvokesOnlyWhenSetAndHandsOverErrors) {
    // Calling an empty std::function throws std::bad_function_call, so this test would fail here
    // if SafeInvoke let that escape.
    std::function<void()> unset;
    ActionExtensions::SafeInvoke(unset);
    std::function<void(int, int)> sum2;
    ActionExtensions::SafeInvoke(sum2, 1, 2);
    int sum = 0;
    // Each argument lands in its own decimal digit, so 1234 proves the values and their order at
    // once.
    std::function<void(int, int, int, int)> sum4 = [&](int a, int b, int c, int d) {
        sum = a * 1000 + b * 100 + c * 10 + d;
    };
    ActionExtensions::SafeInvoke(sum4, 1, 2, 3, 4);
    EXPECT_EQ(sum, 1234);

    std::string caught;
    std::function<void(const std::string&)> thrower = [](const std::string& s) { throw std::runtime_error(s); };
    ActionExtensions::SafeInvoke(thrower, std::string("boom"), [&](const std::exception& e) { caught = e.what(); });
    EXPECT_EQ(caught, "boom");
    // Without this the earlier "boom" would satisfy the check below even if the handler were not
    // called.
    caught.clear();
    // A thrown int is not a std::exception, yet the handler must still be called, with an
    // exception object whose text is not empty.
    std::function<void(int, int, int)> oddThrower = [](int, int, int) { throw 7; };
    ActionExtensions::SafeInvoke(oddThrower, 1, 2, 3, [&](const std::exception& e) { caught = e.what(); });
    EXPECT_FALSE(caught.empty());
    bool called = false;
    std::function<void()> unsetToo;
    ActionExtensions::SafeInvoke(unsetToo, [&](const std::exception&) { called = true; });
    EXPECT_FALSE(called);
    std::function<void()> fine = [&] { sum = -1; };
    ActionExtensions::SafeInvoke(fine, [&](const std::exception&) { called = true; });
    EXPECT_EQ(sum, -1);
    EXPECT_FALSE(called);
}

// --- Small helpers ---------------------------------------------------------------------------------

TEST(MathUtilTest, AnglesSignAndRandomBounds) {
    // The result is the direction of the first point seen from the second, in degrees from +x
    // towards +z. In the next line the origin seen from (1, 0, 0) lies towards -x, hence 180.
    EXPECT_NEAR(MathUtil::GetAngle(vec3(0, 5, 1), vec3(0, 0, 0)), 90.0f, 1e-4f);  // y is ignored
    EXPECT_NEAR(MathUtil::GetAngle(vec3(0, 0, 0), vec3(1, 0, 0)), 180.0f, 1e-4f);
    EXPECT_NEAR(MathUtil::GetAngle(vec2(1, 1), vec2(0, 0)), 45.0f, 1e-4f);
    // Zero counts as positive, so the result here is 1 and not 0.
    EXPECT_EQ(MathUtil::Sign(0.0), 1);
    EXPECT_EQ(MathUtil::Sign(-0.5), -1);
    EXPECT_EQ(MathUtil::Sign(3.0), 1);
    constexpr float kTwoPi = 6.2831855f;
    // The largest draw below 1 must stay below max + 0.0001 even after rounding to float.
    EXPECT_LT(MathUtil::RandomSystemAt(0.0f, kTwoPi, std::nextafter(1.0, 0.0)), 6.2832855f);
    // A draw of 0 gives exactly the lower bound, which is therefore part of the range.
    EXPECT_EQ(MathUtil::RandomSystemAt(2.0f, 3.0f, 0.0), 2.0f);
    // The fixed draws above pin both ends; this samples the real generator against the same
    // limits. ASSERT stops at the first bad draw instead of reporting thousands.
    for (int i = 0; i < 10000; ++i) {
        const float r = MathUtil::RandomSystem(0.0f, kTwoPi);
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 6.2832855f);
    }
}

// A text with n separators gives n + 1 pieces: "|a|" has two, so it gives "", "a" and "". An empty
// text is one empty piece, not an empty list, and an empty separator leaves the text whole.
TEST(StringUtilTest, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* sep;
        V expected;
    };
    const Case cases[] = {
        {"3|10|20", "|", V{"3", "10", "20"}},
        {"a||b", "|", V{"a", "", "b"}},
        {"|a|", "|", V{"", "a", ""}},
        {"", "|", V{""}},
        {"plain", "|", V{"plain"}},
        {"a::b", "::", V{"a", "b"}},
        {"abc", "", V{"abc"}},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::Split(c.text, c.sep), c.expected) << '"' << c.text << '"';
}

TEST(ArrayUtilsTest, AddRangeAppendsInOrder) {
    std::vector<int> a{1, 2};
    ArrayUtils::AddRange(a, 3, std::vector<int>{3, 4, 5});
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5}));
    // Read before the call, because the check is for a rise and not for a fixed total.
    const int problems = Log::ProblemCount();
    ArrayUtils::AddRange(a, 2, {9});  // mismatch: reported, still grows by the count
    // The count is 2 but only one value is given: the vector grows from 5 to 7 elements, 9 fills
    // the first new one and the second is 0.
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 9, 0}));
    EXPECT_GT(Log::ProblemCount(), problems);
}

// --- Scene singletons --------------------------------------------------------------------------------

struct Manager : SceneSingleton<Manager> {
    int awakeCalls = 0;
    void Awake() override {
        // Has to run first: the next line depends on the base having decided whether this instance
        // is a duplicate.
        SceneSingleton<Manager>::Awake();
        if (!isDuplicateInstance) ++awakeCalls;
    }
};

struct LocalOnly : SceneSingleton<LocalOnly> {
    // Set in the constructor, so the choice is already in place when Awake runs.
    LocalOnly() { keepAcrossScenes = false; }
};

class SceneSingletonTest : public TestWorld {};

TEST_F(SceneSingletonTest, CreatedOnDemandNamedAfterTheType) {
    // Asking whether an instance exists must not create one; the Find below confirms that no
    // object appeared.
    EXPECT_FALSE(Manager::IsInstanceExisting());
    EXPECT_EQ(W().Find("Manager"), nullptr);
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetGameObject()->name, "Manager");
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_TRUE(Manager::IsInstanceExisting());
    EXPECT_EQ(m->awakeCalls, 1);
    // Kept across scenes by default: a single scene load does not take it away.
    W().AddSceneToBuildList("Next", [](World&, const Scene&) {});
    W().LoadSceneAsync("Next");
    StepFrames(2);
    EXPECT_EQ(Manager::Instance(), m);
    W().Destroy(m->GetGameObject());
    // The instance counts as gone as soon as Destroy returns, before another frame is stepped.
    EXPECT_FALSE(Manager::IsInstanceExisting());
    StepFrames(1);
    Manager* again = Manager::Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
}

TEST_F(SceneSingletonTest, LaterDuplicateDestroysItsOwnObject) {
    GameObject* first = Create("first");
    Manager* a = first->AddComponent<Manager>();
    GameObject* second = Create("second");
    Ref<GameObject> secondRef(second);
    Manager* b = second->AddComponent<Manager>();
    EXPECT_TRUE(b->isDuplicateInstance);
    // No frame has been stepped, so the duplicate's whole object, not just the component, was
    // destroyed during AddComponent.
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(a->isDuplicateInstance);
    EXPECT_EQ(Manager::Instance(), a);
    StepFrames(1);
    // Asked again after a frame, because clearing away the duplicate must not unregister the first
    // instance.
    EXPECT_EQ(Manager::Instance(), a);
}

TEST_F(SceneSingletonTest, FoundInTheSceneAndOptionallyLeftToIt) {
    GameObject* holder = Create("holder");
    holder->SetActive(false);
    holder->AddComponent<LocalOnly>();
    EXPECT_FALSE(LocalOnly::IsInstanceExisting());  // not awake while inactive
    holder->SetActive(true);
    EXPECT_EQ(LocalOnly::Instance()->GetGameObject(), holder);
    EXPECT_EQ(holder->SceneHandle(), W().ActiveScene().handle);
    W().AddSceneToBuildList("Next", [](World&, const Scene&) {});
    W().LoadSceneAsync("Next");
    StepFrames(2);
    EXPECT_FALSE(LocalOnly::IsInstanceExisting());
}

TEST_F(SceneSingletonTest, NestedInstanceStaysWithItsHierarchy) {
    GameObject* level = Create("level");
    // Manager asks to be kept across scenes, but as a child it stays under its parent, so the load
    // that removes "level" takes it along.
    Create("managers", &level->GetTransform())->AddComponent<Manager>();
    W().AddSceneToBuildList("Next", [](World&, const Scene&) {});
    W().LoadSceneAsync("Next");
    StepFrames(2);
    EXPECT_FALSE(Manager::IsInstanceExisting());
}

TEST_F(SceneSingletonTest, RandomBoolFollowsTheWorldSeed) {
    auto draw = [&] {
        // Reseeding inside the lambda makes both calls start from the same state. They agree only
        // if RandomBool draws from this world's generator.
        W().random.Seed(99);
        std::vector<bool> v;
        for (int i = 0; i < 64; ++i) v.push_back(MathUtil::RandomBool());
        return v;
    };
    const auto a = draw();
    EXPECT_EQ(a, draw());
    // Both values must turn up, since a function that returned a constant would pass the
    // comparison above.
    EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), false), 0);
}

TEST(TypeNameTest, DropsNamespaces) {
    EXPECT_EQ(TypeName<Manager>(), "Manager");
    // rfind with position 0 is a starts-with test. The rest of the name is left open, because
    // typeid names differ between compilers.
    EXPECT_EQ(CleanTypeName(typeid(std::vector<int>).name()).rfind("vector<", 0), 0u);
}

}  // namespace
}  // namespace hideout::test
