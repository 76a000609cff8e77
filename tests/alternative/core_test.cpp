// The alternative game's framework core: context, injector, state machine, timer, mediators and
// the layer functions.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/alternative/core/context.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/core/random_util.h"
#include "game/alternative/core/state_manager.h"
#include "game/alternative/core/timer.h"
#include "support/test_world.h"
#include "support/trace_capture.h"

namespace hideout::test {
namespace {

using alt::Context;
using alt::Injector;
namespace injection = alt::injection;

// Exercises the framework core from the bottom up: a Context holds objects by type, an Injector
// fills an object's listed fields from a Context, and a StateManager switches between states whose
// fields are filled that way. The timer, random draws, mediators and layer functions follow. The
// small structs are mostly keys to register and look up by type. Problems that are logged rather
// than thrown show as growth of Log::ProblemCount, and the order of state changes shows in
// g_events, which the states and the change listener append to.
struct Service {
    int id = 0;
};
struct OtherService {};
struct Widget : Component {};

// --- Context ----------------------------------------------------------------------------------

TEST(ContextTest, RegistrationsReplaceInPlaceAndChildrenSeeASnapshot) {
    auto root = Context::Create();
    auto first = std::make_shared<Service>(Service{1});
    auto second = std::make_shared<Service>(Service{2});
    root->Install(first, std::make_shared<OtherService>());
    // The root then holds four types in the order of their first registration: Context, Service,
    // OtherService, int. Service stays second although its object is the newer one.
    root->Install(second);  // same type: replaces, keeps the slot
    auto child = Context::Create(root);
    auto late = std::make_shared<OtherService>();
    root->Install(std::make_shared<int>(7));  // after the child was made
    child->Install(std::make_shared<double>(0.5));
    child->Install(late);

    struct Case {
        const char* what;
        bool actual, expected;
    };
    // The rows are evaluated from top to bottom while the table is built, so the Uninstall in the
    // last row runs after the other reads. The comma operator turns that call into a plain true:
    // the row only shows that it returns normally.
    const Case cases[] = {
        {"a later registration of a type replaces the earlier", root->Get<Service>() == second, true},
        {"the replaced object keeps its registration slot",
         root->Types() ==
             std::vector<std::type_index>{typeid(Context), typeid(Service), typeid(OtherService), typeid(int)},
         true},
        {"a context is registered in itself", root->Get<Context>() == root, true},
        {"a child is registered in itself, not its parent", child->Get<Context>() == child, true},
        {"the child sees what the parent had when it was made", child->Get<Service>() == second, true},
        {"the child does not see later parent registrations", child->Contains(typeid(int)), false},
        {"the parent does not see the child's registrations", root->Contains(typeid(double)), false},
        {"a child's registration shadows only its own copy", root->Get<OtherService>() == late, false},
        {"uninstalling an unregistered type changes nothing", (child->Uninstall(std::make_shared<float>()), true),
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
    // Removes the child's entry alone; the root keeps the OtherService it was given at the start.
    child->Uninstall(late);
    EXPECT_FALSE(child->Contains(typeid(OtherService)));
    EXPECT_TRUE(root->Contains(typeid(OtherService)));
}

TEST(ContextTest, OwnsItsObjectsButNeitherItselfNorItsParents) {
    // Weak pointers declared outside the block can watch the objects without keeping them alive,
    // and can still be asked after the block ends.
    std::weak_ptr<Context> rootWeak, childWeak;
    std::weak_ptr<Service> service;
    {
        auto root = Context::Create();
        auto s = std::make_shared<Service>();
        service = s;
        root->Install(s);
        // Drops the test's own reference, so from here on the context alone keeps the service
        // alive.
        s.reset();
        EXPECT_FALSE(service.expired()) << "the context shares its objects";
        auto child = Context::Create(root);
        rootWeak = root;
        childWeak = child;
        root.reset();
        // The child's copy does not own: the parent's objects went with it.
        EXPECT_TRUE(rootWeak.expired());
        EXPECT_TRUE(service.expired());
        const int problems = Log::ProblemCount();
        // The child still has an entry for Service, copied when it was made, but the object behind
        // it is gone. The lookup must give null instead of a stale pointer.
        EXPECT_EQ(child->Get<Service>(), nullptr);
        EXPECT_GT(Log::ProblemCount(), problems) << "a registration that is gone is reported";
    }
    // Each context is registered in itself. If that entry owned the context, the reference count
    // could never reach zero and this would fail.
    EXPECT_TRUE(childWeak.expired()) << "a context does not keep itself alive";
}

TEST(ContextTest, AMissingTypeIsLoggedAndGivesNothing) {
    auto root = Context::Create();
    const int problems = Log::ProblemCount();
    EXPECT_EQ(root->Get<Service>(), nullptr);
    EXPECT_EQ(root->Get(typeid(Service)), nullptr);
    std::shared_ptr<Service> absent;
    root->Install(absent);  // an absent element is reported and skipped
    // The one entry is the context itself, so the null pointer took no slot.
    EXPECT_EQ(root->Count(), 1u);
    // One report each for the lookup by template, the lookup by type_index and the null Install.
    EXPECT_EQ(Log::ProblemCount(), problems + 3);
    // ApplyInstall without an injector fills nothing and says so.
    root->ApplyInstall();
    // ApplyInstall adds two reports of its own, which takes the total from three to five.
    EXPECT_EQ(Log::ProblemCount(), problems + 5);
}

// --- Injector -----------------------------------------------------------------------------------

// Fixture classes for the field rules: a base with a private and a protected marked field, a
// derived class with its own, and a grandchild that adds nothing.
class Base {
public:
    virtual ~Base() = default;
    // Names the fields an injector may fill. The split matters to subclasses: what is listed as
    // Protected passes on through Inherit, while what is listed as Private is filled only when the
    // object is injected as this very class.
    static constexpr auto InjectFields() {
        return injection::Fields<Base>().Private<&Base::basePrivate>().Protected<&Base::baseProtected>();
    }
    // Left out of the list on purpose, like baseProtectedUnmarked below: its type is registered,
    // so a value here would mean that unlisted fields get filled.
    std::shared_ptr<Service> publicUnmarked;
    const std::shared_ptr<Service>& BasePrivate() const { return basePrivate; }
    const std::shared_ptr<OtherService>& BaseProtected() const { return baseProtected; }

protected:
    std::shared_ptr<OtherService> baseProtected;
    std::shared_ptr<Service> baseProtectedUnmarked;

private:
    std::shared_ptr<Service> basePrivate;
};

// True when listing Member for D compiles. A refused field makes the requirement false instead of
// stopping the build, which lets a static_assert check the refusal.
template <class D, auto Member>
concept CanListAsPrivate = requires {
    injection::Fields<D>().template Private<Member>();
};

class Derived : public Base {
public:
    // Covers each way of holding a dependency: shared_ptr for a plain object, weak_ptr for the
    // context and the injector, and Ref for a component.
    static constexpr auto InjectFields() {
        return injection::Fields<Derived>()
            .Inherit<Base>()
            .Private<&Derived::ownPrivate, &Derived::context>()
            .Protected<&Derived::ownProtected, &Derived::widget>();
    }
    // An inherited field can only arrive through Inherit: listing it again does not compile.
    static constexpr bool CanListInheritedField() { return CanListAsPrivate<Derived, &Derived::baseProtected>; }
    // These two checks are members because naming protected and private fields needs the class's
    // own access. The inherited one can be told apart by its type: &Derived::baseProtected is a
    // pointer to a member of Base, not of Derived.
    static constexpr bool CanListOwnField() { return CanListAsPrivate<Derived, &Derived::ownPrivate>; }

    const std::shared_ptr<Service>& OwnPrivate() const { return ownPrivate; }
    const std::weak_ptr<Context>& ContextField() const { return context; }
    const std::weak_ptr<Injector>& OwnProtected() const { return ownProtected; }
    const Ref<Widget>& WidgetField() const { return widget; }
    const std::shared_ptr<Service>& BaseProtectedUnmarked() const { return baseProtectedUnmarked; }

protected:
    std::weak_ptr<Injector> ownProtected;
    Ref<Widget> widget;

private:
    std::shared_ptr<Service> ownPrivate;
    std::weak_ptr<Context> context;
};

class GrandChild : public Derived {
public:
    // Even a class without fields of its own needs this list; Inherit takes in what Derived passes
    // on, and through Derived what Base does.
    static constexpr auto InjectFields() { return injection::Fields<GrandChild>().Inherit<Derived>(); }
};

// The asserts stand outside the classes because a constexpr member function can't be used in a
// constant expression until its class is complete.
static_assert(!Derived::CanListInheritedField());
static_assert(Derived::CanListOwnField());
static_assert(!injection::FieldKind<std::shared_ptr<Context>>::kValid, "a context is held weakly");
static_assert(injection::FieldKind<std::weak_ptr<Context>>::kValid);
static_assert(!injection::FieldKind<Service*>::kValid, "raw pointers are not dependencies");
// The three are Base's baseProtected and Derived's ownProtected and widget. The private fields of
// both classes stay out of the count.
static_assert(decltype(GrandChild::InjectFields())::kCount == 3, "Base and Derived's protected fields only");

// Gives each test a context with one object of each type that the fixture classes ask for.
class InjectorTest : public TestWorld {
protected:
    void SetUp() override {
        // Must come first: the widget below is created in the world that the base class sets up.
        TestWorld::SetUp();
        context = Context::Create();
        injector = std::make_shared<Injector>(context);
        widget = Create("widget")->AddComponent<Widget>();
        // The injector is registered in the context it reads from, so that weak_ptr<Injector>
        // fields can be filled and ApplyInstall can find it.
        context->Install(service, other, injector);
        context->InstallComponent(widget);
    }
    std::shared_ptr<Context> context;
    std::shared_ptr<Injector> injector;
    std::shared_ptr<Service> service = std::make_shared<Service>(Service{5});
    std::shared_ptr<OtherService> other = std::make_shared<OtherService>();
    // Not owned here: the world owns the component and may destroy it while this pointer keeps its
    // old value.
    Widget* widget = nullptr;
};

TEST_F(InjectorTest, FillsOwnNonPublicFieldsAndInheritedProtectedOnesOnly) {
    Base base;
    Derived derived;
    GrandChild grandChild;
    // Inject picks the field list by the static type of the pointer, so each object is passed as
    // its own class.
    injector->Inject(&base);
    injector->Inject(&derived);
    injector->Inject(&grandChild);
    struct Case {
        const char* what;
        bool filled, expected;
    };
    // Every type involved is registered, so a field that stays empty does so because of the
    // listing rules and not for want of an object.
    const Case cases[] = {
        {"Base: its own private field", base.BasePrivate() == service, true},
        {"Base: its own protected field", base.BaseProtected() == other, true},
        {"Base: a public field", base.publicUnmarked != nullptr, false},
        {"Derived: its own private field", derived.OwnPrivate() == service, true},
        {"Derived: its own protected field (weak)", derived.OwnProtected().lock() == injector, true},
        {"Derived: a context, held weakly", derived.ContextField().lock() == context, true},
        {"Derived: a component, by handle", derived.WidgetField().Get() == widget, true},
        {"Derived: the base's protected field", derived.BaseProtected() == other, true},
        {"Derived: the base's private field", derived.BasePrivate() != nullptr, false},
        {"Derived: an unmarked protected field", derived.BaseProtectedUnmarked() != nullptr, false},
        {"GrandChild: the protected fields of both bases",
         grandChild.BaseProtected() == other && grandChild.OwnProtected().lock() == injector, true},
        {"GrandChild: Derived's private field", grandChild.OwnPrivate() != nullptr, false},
        {"GrandChild: Base's private field", grandChild.BasePrivate() != nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.filled, c.expected) << c.what;
    // One table for each of the three classes. The bases' fields are part of the subclass's table
    // and add no entries.
    EXPECT_EQ(injector->CachedClassCount(), 3u);
}

TEST_F(InjectorTest, InjectingAgainReadsTheCurrentRegistrationsAndMissingOnesStayEmpty) {
    Derived derived;
    injector->Inject(&derived);
    auto replacement = std::make_shared<Service>(Service{9});
    context->Install(replacement);
    injector->Inject(&derived);
    // The second injection overwrites a field that was already filled; it doesn't only fill empty
    // ones.
    EXPECT_EQ(derived.OwnPrivate(), replacement);
    EXPECT_EQ(injector->CachedClassCount(), 1u) << "the class's table is built once per injector";
    // A type that is no longer registered leaves the field empty, logged; the others still fill.
    context->Uninstall(replacement);
    const int problems = Log::ProblemCount();
    injector->Inject(&derived);
    // The field held the replacement until now. It must be cleared, or the object would go on
    // using a service that has been withdrawn.
    EXPECT_EQ(derived.OwnPrivate(), nullptr);
    EXPECT_EQ(derived.BaseProtected(), other);
    EXPECT_GT(Log::ProblemCount(), problems);
    // An object given as its base is refused rather than filled by the wrong list.
    GrandChild grandChild;
    // Base has a virtual destructor, so the object's real class can be told at run time even
    // through a Derived pointer. Had the call gone through, baseProtected would hold the
    // registered OtherService.
    injector->Inject(static_cast<Derived*>(&grandChild));
    EXPECT_EQ(grandChild.BaseProtected(), nullptr);
    injector->Inject(static_cast<Derived*>(nullptr));  // absent: nothing happens
}

TEST_F(InjectorTest, LookupIsByTheFieldsExactType) {
    struct SpecialService : Service {};
    // Hides the fixture's member of the same name. A separate context is needed because the
    // fixture's own already has a plain Service, which would fill the field.
    auto other = Context::Create();
    auto otherInjector = std::make_shared<Injector>(other);
    other->Install(std::make_shared<SpecialService>(), otherInjector);
    Derived derived;
    otherInjector->Inject(&derived);
    // The object is registered under SpecialService, while the field asks for Service; the lookup
    // compares the two types and doesn't search for subclasses.
    EXPECT_EQ(derived.OwnPrivate(), nullptr) << "a subclass does not fill a field of its base's type";
}

TEST_F(InjectorTest, ApplyInstallFillsEveryRegisteredObject) {
    auto derived = std::make_shared<Derived>();
    context->Install(derived);
    // No Inject call is needed: the context goes through its registrations with the injector it
    // finds among them.
    context->ApplyInstall();
    EXPECT_EQ(derived->OwnPrivate(), service);
    EXPECT_EQ(derived->WidgetField().Get(), widget);
    // A destroyed component reads empty at the next injection.
    W().Destroy(widget);
    // No frame is stepped after the destruction, so the handle must read empty right away, though
    // the widget was never uninstalled.
    context->ApplyInstall();
    EXPECT_FALSE(derived->WidgetField());
}

// --- State machine -------------------------------------------------------------------------------

std::vector<std::string> g_events;

struct TestState : alt::State {};
// The smallest concrete manager. It adds no injected fields but must still pass on its base's
// list, or _injector would stay empty.
struct TestStateManager : alt::StateManager<TestState> {
    // The name under which each state entry is traced; the tests count their lines by it.
    TestStateManager() { SetTraceEvent("test_state"); }
    static constexpr auto InjectFields() {
        return injection::Fields<TestStateManager>().Inherit<alt::StateManager<TestState>>();
    }
    const std::shared_ptr<Injector>& GetInjector() const { return _injector; }
};

// States A, B and C; A's Initialize switches to B and B's to C, as the start-up states do. The
// manager reaches them as an inherited protected field.
struct Recorded : TestState {
    explicit Recorded(const char* n) : name(n) {}
    static constexpr auto InjectFields() { return injection::Fields<Recorded>().Protected<&Recorded::manager>(); }
    void Initialize() override {
        // Recorded before Next, which may switch away at once, so that a state's "init" always
        // comes ahead of what its nested switch records.
        g_events.push_back(std::string("init ") + name);
        Next();
    }
    void Dispose() override { g_events.push_back(std::string("dispose ") + name); }
    virtual void Next() {}
    const char* name;

protected:
    // Weak because the manager holds its states: a shared pointer back would keep both alive for
    // good.
    std::weak_ptr<TestStateManager> manager;
};
struct StateC : Recorded {
    // Runs on through the whole test program and is never reset, so tests compare it with a value
    // read beforehand.
    static inline int constructed = 0;
    StateC() : Recorded("C") { ++constructed; }
    static constexpr auto InjectFields() { return injection::Fields<StateC>().Inherit<Recorded>(); }
};
struct StateB : Recorded {
    StateB() : Recorded("B") {}
    static constexpr auto InjectFields() { return injection::Fields<StateB>().Inherit<Recorded>(); }
    void Next() override {
        // If the field was not filled, or the manager is gone, the chain quietly ends here and the
        // event list comes out short.
        if (auto m = manager.lock()) m->SwitchToState<StateC>();
    }
};
struct StateA : Recorded {
    StateA() : Recorded("A") {}
    static constexpr auto InjectFields() { return injection::Fields<StateA>().Inherit<Recorded>(); }
    void Next() override {
        if (auto m = manager.lock()) m->SwitchToState<StateB>();
    }
};

class StateManagerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The list is global and would otherwise still hold the events of the test before.
        g_events.clear();
        context = Context::Create();
        context->Install(manager, std::make_shared<Injector>(context));
        // Fills the manager's own injector field, so it has to come before the first switch.
        context->ApplyInstall();
        manager->CHANGE_STATE().Add([](std::shared_ptr<TestState> s) {
            // The unchecked cast relies on two things: every state entered in these tests derives
            // from Recorded, and the event never comes with a null state. The second holds because
            // Dispose raises no event.
            g_events.push_back(std::string("changed ") + static_cast<Recorded*>(s.get())->name);
        });
    }
    TraceCapture trace;
    std::shared_ptr<TestStateManager> manager = std::make_shared<TestStateManager>();
    std::shared_ptr<Context> context;
};

// The chain A -> B -> C entered from inside each Initialize, the way start-up runs.
TEST_F(StateManagerTest, SwitchesNestedInsideInitializeRunToTheEndFirst) {
    ASSERT_TRUE(manager->GetInjector()) << "the manager's own field comes from the context";
    manager->SwitchToState<StateA>();
    // Each switch runs inside the Initialize of the state before it, so the change events wait
    // until the calls unwind. All three are then raised one after another, and by that time the
    // current state is C, which is why none of them names A or B.
    const std::vector<std::string> expected = {
        "init A", "dispose A", "init B", "dispose B", "init C", "changed C", "changed C", "changed C",
    };
    EXPECT_EQ(g_events, expected);
    EXPECT_TRUE(dynamic_cast<StateC*>(manager->Current().get()));
    // One trace line per entry, in the order of entry.
    ASSERT_EQ(trace.Count("test_state"), 3);
    EXPECT_NE(trace.Lines()[0].find("\"state\":\"StateA\""), std::string::npos) << trace.Lines()[0];
    EXPECT_NE(trace.Lines()[2].find("\"state\":\"StateC\""), std::string::npos) << trace.Lines()[2];
}

TEST_F(StateManagerTest, StatesByTypeAreReusedAndInstancesAreNot) {
    const int before = StateC::constructed;
    auto c1 = manager->SwitchToState<StateC>();
    auto b = std::make_shared<StateB>();
    // C is left and entered again in this one call: B's Initialize switches by type and gets the
    // object from before.
    manager->SwitchToState(b);  // B switches on to C by type: the same C again
    auto c2 = std::static_pointer_cast<StateC>(manager->Current());
    EXPECT_EQ(c1, c2);
    EXPECT_EQ(StateC::constructed, before + 1);
    // Reuse saves the construction only; Initialize runs on every entry.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "init C"), 2);
    // The instance state was never kept: once the frame ends it is gone.
    std::weak_ptr<StateB> left = b;
    // Drops the test's reference. What the manager still holds protects a state that may be
    // running its own Initialize when it is replaced, as StateB is here.
    b.reset();
    EXPECT_FALSE(left.expired()) << "kept until the end of the frame";
    StepFrames(1);
    EXPECT_TRUE(left.expired());
    // Dispose leaves the state without an event or a trace line.
    g_events.clear();
    const int lines = int(trace.Lines().size());
    manager->Dispose();
    EXPECT_EQ(g_events, std::vector<std::string>{"dispose C"});
    EXPECT_EQ(manager->Current(), nullptr);
    EXPECT_EQ(int(trace.Lines().size()), lines);
}

// --- Timer ------------------------------------------------------------------------------------

class ManualClock final : public Clock {
public:
    explicit ManualClock(double start) : now(start) {}
    double Now() const override { return now; }
    bool IsVirtual() const override { return true; }
    double now;
};

TEST(TimerTest, OneSecondTickComesInTheFrameWhoseWholeSecondChanged) {
    constexpr double kDay = 86400.0;
    struct Case {
        const char* what;
        double start;
        std::vector<double> frameEnds;
        std::vector<int> ticks;  // ONE_SECOND_TICK raised at each frame (0 or 1)
    };
    // The tick depends on the whole second of the clock, not on time added up. From 0.0 the frames
    // end in seconds 0, 0, 1, 1, 2, giving ticks at the third and fifth. From 42.9 to 45.5 three
    // boundaries pass in one frame, yet there is one tick. In the last row, 10.2 and 10.9 are
    // still in second 10, so only 11.1 ticks.
    const Case cases[] = {
        {"crossing 42 s", 41.9, {42.1}, {1}},
        {"inside one second", 42.1, {42.9}, {0}},
        {"a frame longer than a second ticks once", 42.9, {45.5}, {1}},
        {"the first tick comes within a second", 0.0, {0.4, 0.8, 1.2, 1.6, 2.0}, {0, 0, 1, 0, 1}},
        {"after 25 days of uptime",
         25 * kDay - 0.05,
         {25 * kDay - 0.02, 25 * kDay + 0.01, 25 * kDay + 0.04},
         {0, 1, 0}},
        {"a clock that goes back is a frame of no time", 10.5, {10.2, 10.9, 11.1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        ManualClock clock(c.start);
        // Takes its starting point from the clock as it stands now, so the clock must be at
        // c.start before this line.
        alt::Timer timer(clock);
        std::vector<std::string> order;
        std::vector<int> ticks;
        timer.TICK().Add([&] { order.push_back("tick"); });
        timer.ONE_SECOND_TICK().Add([&] {
            order.push_back("second");
            // Adds to the newest entry, so the loop below has to push a zero for the frame before
            // it calls Update.
            ++ticks.back();
        });
        for (double end : c.frameEnds) {
            ticks.push_back(0);
            clock.now = end;
            timer.Update();
        }
        EXPECT_EQ(ticks, c.ticks) << c.what;
        // Some rows raise no event at all, and front() on an empty vector is undefined.
        if (!order.empty()) {
            EXPECT_EQ(order.front(), "tick") << c.what << ": TICK comes first";
        }
        EXPECT_GE(timer.DeltaTime(), 0.0f) << c.what;
    }
}

TEST(TimerTest, TimeScaleChangesTimeNotTicksAndPrecisionHoldsAfterDays) {
    // Starting half a second past a whole one keeps the second boundaries in the middle of each
    // run, where rounding in the sum of 1/60 steps can't move a tick into another run.
    ManualClock clock(25 * 86400.0 + 0.5);
    alt::Timer timer(clock);
    int ticks = 0, seconds = 0, posts = 0;
    timer.TICK().Add([&] { ++ticks; });
    timer.ONE_SECOND_TICK().Add([&] { ++seconds; });
    timer.POST_TICK().Add([&] { ++posts; });
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before Update, so each pass is one full frame at 60 per second,
            // closed by LateUpdate.
            clock.now += 1.0 / 60.0;
            timer.Update();
            timer.LateUpdate();
        }
    };
    frames(60);
    // At 2160000 seconds neighbouring floats are 0.25 apart, more than ten frames, so the time has
    // to be kept in double.
    EXPECT_NEAR(timer.Time(), 1.0, 1e-6) << "a float clock would be off by up to a quarter second here";
    timer.SetTimeScale(-2.0f);
    // A negative scale is held at zero: time can be stopped but not turned back.
    EXPECT_EQ(timer.TimeScale(), 0.0f);
    frames(120);
    EXPECT_EQ(timer.DeltaTime(), 0.0f);
    EXPECT_NEAR(timer.Time(), 1.0, 1e-6);
    // 60 and 120 frames make 3 seconds of unscaled time, while the scaled time stays at the 1
    // second it had before the stop.
    EXPECT_NEAR(timer.UnscaledTime(), 3.0, 1e-6);
    EXPECT_EQ(ticks, 180);
    EXPECT_EQ(posts, 180);
    // The one-second tick follows the clock and not the scaled time: one in the first run and two
    // more while the scale is zero.
    EXPECT_EQ(seconds, 3);
    timer.SetTimeScale(0.5f);
    frames(60);
    // One more second of clock time at half scale adds 0.5 to the 1.0 from before.
    EXPECT_NEAR(timer.Time(), 1.5, 1e-6);
}

// --- Random draws ---------------------------------------------------------------------------------

TEST(RandomUtilTest, DrawsRepeatWithTheWorldsSeedAndStayInRange) {
    auto draws = [](uint64_t seed) {
        WorldSettings settings;
        settings.seed = seed;
        // RandomSystem is handed no world, so the living one must supply the sequence. Each call
        // builds its own, which starts the sequence afresh and lets two runs with seed 7 match.
        World world(settings);
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) out.push_back(alt::RandomUtil::RandomSystem(-2.0f, 3.0f));
        return out;
    };
    const std::vector<float> a = draws(7), b = draws(7), c = draws(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (float v : a) {
        EXPECT_GE(v, -2.0f);
        // The bound sits slightly above 3 because scaling to a float range can round a draw up to
        // the end itself.
        EXPECT_LT(v, 3.0001f);
    }
}

// --- Mediators and layers -----------------------------------------------------------------------

struct CountingMediator : alt::ViewMediator<Widget> {
    int shows = 0, hides = 0;
    bool hadView = false;
    void Show() override {
        ++shows;
        // Records whether the view was already set when Show ran, since Show is where a mediator
        // first uses it.
        hadView = bool(_view);
    }
    void Hide() override { ++hides; }
};

TEST_F(InjectorTest, MediatorShowsAndHidesOncePerActivation) {
    CountingMediator m;
    // The calls trace as follows: nothing here, a show, then a hide and a show for the repeated
    // Mediate, a hide, and nothing for the last Unmediate. That makes two of each, so shows and
    // hides stay paired.
    m.Unmediate();  // inactive: nothing to hide
    m.Mediate(widget);
    EXPECT_TRUE(m.hadView);
    m.Mediate(widget);  // mediating again closes the first activation
    m.Unmediate();
    m.Unmediate();
    EXPECT_EQ(m.shows, 2);
    EXPECT_EQ(m.hides, 2);
    EXPECT_FALSE(m.IsActive());
}

TEST_F(InjectorTest, LayerFunctionsUseTheVictimLayer) {
    // Comes first because the lookups by name below depend on the layers being defined in this
    // world.
    alt::LayerUtils::DefineLayers(W());
    const int victim = W().layers.NameToLayer("Victim");
    const int wall = W().layers.NameToLayer("Wall");
    EXPECT_EQ(victim, 16);
    EXPECT_EQ(wall, 13) << "the slots of the main game's table";
    using L = alt::LayerUtils;
    // A mask has one bit per layer, so layer 16 gives 1 << 16, or 65536. GetVictimLayer further
    // down returns the plain index instead, and the two must not be mixed.
    EXPECT_EQ(L::GetVictimLayerMask(), 1u << victim);
    EXPECT_EQ(L::GetDoorsLayerMask(), W().layers.GetMask({"Default", "Victim"}));
    EXPECT_EQ(L::GetRadarAllLayerMask() & L::GetVictimLayerMask(), 0u);
    // With the check above, this fixes the radar mask exactly: no bit in common with the victim
    // mask, and all layers together with it, so it is every layer but that one.
    EXPECT_EQ(L::GetRadarAllLayerMask() | L::GetVictimLayerMask(), kAllLayers);
    EXPECT_EQ(L::GetVictimLayer(true), victim);
    EXPECT_EQ(L::GetVictimLayer(false), 0);
}

}  // namespace
}  // namespace hideout::test
