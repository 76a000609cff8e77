/*
 * Owns the objects, scenes, systems and coroutine sequences of a game and advances them frame by
 * frame. Step updates the time fields, then runs input, scene changes, fixed steps, starts,
 * updates, sequences, late updates and rendering in a set order. Components wait in pendingStart_
 * until RunStarts, after which RefreshCallbacks keeps the per-frame lists in line with their
 * state. Destruction has two stages: Destroy marks things dead and runs their callbacks at once,
 * while FlushDestroyed releases them at the end of the frame, so raw pointers used during the
 * frame stay valid.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/guarded_call.h"
#include "engine/core/log.h"

namespace hideout {
namespace {
// Not owning. The constructor and Step point it at their world; the destructor clears it only if
// it still points there, so destroying an older world leaves the newer one current.
World* g_current = nullptr;
}

// Without a clock this falls back to the sum kept by Step, which stands still within a frame.
double Time::RealtimeSinceStartup() const { return clock ? clock->Now() : unscaledTime; }

World::World(WorldSettings settings) : settings_(std::move(settings)) {
    if (g_current) Log::Error("A second World was created while another one is alive; the newest becomes current");
    g_current = this;
    if (settings_.virtualClock)
        clock_ = std::make_unique<VirtualClock>();
    else
        clock_ = std::make_unique<SteadyClock>();
    // Borrowed: clock_ owns it and has to live as long as time is read.
    time.clock = clock_.get();
    random.Seed(settings_.seed);
    CreateScene("Main");
}

World::~World() {
    // Sequences first (their frames may point at components), then objects, then systems.
    for (auto& e : sequences_) e.state->stopped = true;
    sequences_.clear();
    keptUntilEndOfFrame_.clear();
    // Only roots are needed, as Destroy walks down to the children. They are copied out because
    // callbacks may change objects_.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->GetTransform().Parent()) roots.push_back(o.get());
    for (GameObject* r : roots) Destroy(r);
    // Again, because the callbacks run by Destroy may have started sequences on objects that were
    // still alive.
    sequences_.clear();
    FlushDestroyed();
    // Objects go before the systems, which are then taken down from the back of their list.
    objects_.clear();
    while (!systems_.empty()) systems_.pop_back();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    assert(g_current && "no World is alive");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

std::string World::ContentPath(std::string_view relative) const {
    std::string base = settings_.contentDir.empty() ? std::string(HIDEOUT_CONTENT_DIR) : settings_.contentDir;
    return base + "/" + std::string(relative);
}

// Unlike content, which falls back to HIDEOUT_CONTENT_DIR, an empty setting here means the working
// directory.
std::string World::DataPath(std::string_view relative) const {
    return (settings_.dataDir.empty() ? std::string(".") : settings_.dataDir) + "/" + std::string(relative);
}

// --- Frame loop -------------------------------------------------------------------------------

void World::Step(double unscaledSeconds) {
    // A NaN, infinite or negative length counts as 0: the frame still runs in full, but no time
    // passes.
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
    // With several worlds alive, code called during this step must get this one from
    // World::Current().
    if (g_current != this) g_current = this;
    clock_->Advance(unscaledSeconds);
    ++time.frameCount;
    time.unscaledDeltaTime = float(unscaledSeconds);
    time.unscaledTime += unscaledSeconds;
    if (time.timeScale < 0) time.timeScale = 0;
    // The cap comes before the scale: with a cap of 0.1 and a scale of 2, a 0.5 s frame advances
    // game time by 0.2 s, while the unscaled fields keep the full 0.5.
    const float scaled = std::min(float(unscaledSeconds), time.maximumDeltaTime) * time.timeScale;
    time.deltaTime = scaled;
    time.time += scaled;

    input.BeginFrame();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Events);
    // Scenes change before the first component pass, so components made by a load can get Start
    // and Update in this same frame.
    ProcessSceneOps();

    // Scaled time is paid out in whole fixed steps and the rest is carried over: with 0.05 s due
    // and a step of 0.02, two steps run and 0.01 stays for the next frame.
    fixedAccumulator_ += scaled;
    // The lower bound keeps a zero or negative setting from looping without end.
    const double fixedStep = std::max(0.001f, time.fixedDeltaTime);
    // The small tolerance lets a step run when the sum falls short of it by rounding alone.
    while (fixedAccumulator_ + 1e-7 >= fixedStep) {
        fixedAccumulator_ -= fixedStep;
        time.fixedTime += fixedStep;
        time.inFixedStep = true;
        // Code inside a fixed step reads the step length as deltaTime; the frame's own value is
        // put back after each step.
        time.deltaTime = float(fixedStep);
        RunPass(fixedUpdates_, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        RunPhase(FramePhase::PhysicsStep);
        time.inFixedStep = false;
        time.deltaTime = scaled;
    }

    // After the fixed steps, so a component started now gets its first Update in this frame but
    // its first FixedUpdate in a later one.
    RunStarts();
    RunPass(updates_, "Update", [](Component* c) { c->Update(); });
    ResumeSequences();
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Tweens);
    RunPass(lateUpdates_, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::EndOfFrame);
    // Comes before the flush because coroutine frames may point at components that the flush
    // releases.
    ReapSequences();
    FlushDestroyed();
    if (!keptUntilEndOfFrame_.empty()) {
        // Swapped out first: letting one go may run a destructor that keeps another.
        std::vector<std::shared_ptr<const void>> kept;
        kept.swap(keptUntilEndOfFrame_);
    }
}

// Measures unscaled time, so timeScale has no effect on the number of frames. The 1e-9 keeps
// rounding from adding one: from 0, 1 s in frames of 0.1 takes ten steps. frame must be finite and
// above 0, since Step counts other values as no time and only a quit would end the loop.
void World::StepSeconds(double seconds, double frame) {
    const double end = time.unscaledTime + seconds - 1e-9;
    while (time.unscaledTime < end && !quitRequested_) Step(frame);
}

void World::RunPhase(FramePhase phase) {
    // Indexed, with the size read each time, so a phase handler may append a system without
    // breaking the walk; the new one gets this phase too.
    for (size_t i = 0; i < systems_.size(); ++i)
        GuardedCall("A system's frame phase", nullptr, [&] { systems_[i]->OnPhase(phase, *this); });
}

// Runs over the pending components in their order, starting those that are active and enabled when
// their turn comes and keeping the others, in order, behind whatever registers meanwhile. Nothing
// can become ready without registering, being enabled or being activated, which is what sets
// startPending_, so the other frames skip the walk.
void World::RunStarts() {
    if (!startPending_) return;
    // Cleared before the walk, so a component registered by a Start sets it again for the next
    // frame.
    startPending_ = false;
    // Walking a separate list lets Start create components without moving the entries being read,
    // and swapping keeps the storage of both vectors.
    startBatch_.swap(pendingStart_);
    for (size_t i = 0; i < startBatch_.size(); ++i) {
        Component* c = startBatch_[i];
        if (!c->IsAlive() || c->started_) continue;
        if (!c->IsActiveAndEnabled()) {
            pendingStart_.push_back(c);
            continue;
        }
        // Set before RefreshCallbacks, which lists only started components. Listing comes before
        // Start, so a Start that destroys its own component takes it off the lists again.
        c->started_ = true;
        RefreshCallbacks(c);
        GuardedCall("Start", c, [c] { c->Start(); });
    }
    startBatch_.clear();
}

// Walks a list that may change under it. The cursor lives in the list, not in a local, because
// ListInsert and ListRemove shift it when an entry appears or leaves before it; running tells them
// when that is needed.
template <class F>
void World::RunPass(CallbackList& list, std::string_view what, F&& call) {
    list.next = 0;
    list.lastOrder = 0;
    list.running = true;
    while (list.next < list.items.size()) {
        Component* c = list.items[list.next++];
        // Kept as a number, because ListInsert compares with it even after this component has left
        // the list.
        list.lastOrder = c->order_;
        assert(c->started_ && c->IsActiveAndEnabled() && "a per-frame list holds a component it should not");
        GuardedCall(what, c, [&] { call(c); });
    }
    list.running = false;
}

// Keeps the list sorted by order_. With orders 2, 5, 9 and 5 running, inserting 3 moves next from
// 2 to 3, so 9 still follows; inserting 7 leaves next alone, and 7 runs in this pass.
void World::ListInsert(CallbackList& list, Component* c) {
    auto at = std::lower_bound(list.items.begin(), list.items.end(), c->order_,
                               [](const Component* a, uint64_t order) { return a->order_ < order; });
    list.items.insert(at, c);
    // One that comes before the component running now is not visited in this pass.
    if (list.running && c->order_ <= list.lastOrder) ++list.next;
}

void World::ListRemove(CallbackList& list, Component* c) {
    auto at = std::lower_bound(list.items.begin(), list.items.end(), c->order_,
                               [](const Component* a, uint64_t order) { return a->order_ < order; });
    assert(at != list.items.end() && *at == c);
    if (at == list.items.end() || *at != c) return;
    // Entries already visited, including the one running now, lie below next. With orders 2, 5, 9
    // and next at 2, removing 5 sets next to 1, which is 9, so nothing is skipped.
    if (list.running && size_t(at - list.items.begin()) < list.next) --list.next;
    list.items.erase(at);
}

// Has to be called after a change to whether a component is alive, active, enabled or started.
// want holds the calls it should get now and listed_ those it is listed for; the XOR leaves just
// the lists that differ, so a repeated call does nothing.
void World::RefreshCallbacks(Component* c) {
    const uint8_t want = c->started_ && c->IsActiveAndEnabled() ? c->callbacks_ : uint8_t(0);
    const uint8_t change = want ^ c->listed_;
    if (!change) return;
    c->listed_ = want;
    const std::pair<FrameCallback, CallbackList*> lists[] = {
        {kFixedUpdateCallback, &fixedUpdates_}, {kUpdateCallback, &updates_}, {kLateUpdateCallback, &lateUpdates_}};
    for (const auto& [bit, list] : lists)
        if (change & bit) (want & bit) ? ListInsert(*list, c) : ListRemove(*list, c);
}

// --- Objects ----------------------------------------------------------------------------------

void World::ClearWatchedChanges() {
    // An index left in a transform would point into a list that has been emptied, so each one is
    // reset to -1, meaning not listed. Entries may be null.
    for (Transform* t : watchedChanges_)
        if (t) t->listedAt_ = -1;
    watchedChanges_.clear();
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    // While a scene builder runs, new objects belong to the scene being built, even if another one
    // is active.
    raw->scene_ = buildingScene_ ? buildingScene_ : ActiveScene().handle;
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        // The hierarchy state is cached per object, so an object made under an inactive parent has
        // to begin inactive.
        raw->activeInHierarchy_ = parent->GetGameObject()->ActiveInHierarchy();
    }
    return raw;
}

// One counter for the whole process, shared by all worlds; being atomic, it gives out distinct
// numbers across threads as well.
size_t World::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// The first request for a query scans components_; after that RegisterComponent and FlushDestroyed
// keep the list current. A query number must keep the same predicate, because later ones are
// ignored. Components destroyed this frame remain in the list until the flush, so callers may meet
// dead ones. Each entry has its own allocation, so growing typeLists_ does not move a list already
// handed out.
const std::vector<Component*>& World::TypeList(int query, bool (*is)(Component*)) const {
    if (size_t(query) >= typeLists_.size()) typeLists_.resize(size_t(query) + 1);
    std::unique_ptr<TypeEntry>& slot = typeLists_[size_t(query)];
    if (!slot) slot = std::make_unique<TypeEntry>();
    TypeEntry& entry = *slot;
    if (!entry.is) {
        entry.is = is;
        for (Component* c : components_)
            if (is(c)) entry.items.push_back(c);
    }
    return entry.items;
}

void World::RegisterComponent(Component* c) {
    // Numbers only rise, so the per-frame lists run components in the order they were registered.
    c->order_ = nextComponentOrder_++;
    components_.push_back(c);
    for (auto& entry : typeLists_)
        if (entry && entry->is(c)) entry->items.push_back(c);
    pendingStart_.push_back(c);
    MayStart();
}

// enableCalled_ pairs this with CallDisable: OnDisable follows only an earlier OnEnable. The flag
// changes before the callback, so a nested call sees the new state and does not repeat it.
void World::CallEnable(Component* c) {
    if (c->enableCalled_ || !c->IsAlive()) return;
    c->enableCalled_ = true;
    c->OnEnable();
}

void World::CallDisable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    c->OnDisable();
}

// Runs OnDisable and then OnDestroy at once, but releases nothing; that is left to FlushDestroyed.
// Null and objects already dead are ignored, so destroying twice in a frame has no further effect.
// OnDestroy runs only for components that have awoken.
void World::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    destroyedThisFrame_ = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Mark the whole hierarchy first so every handle reads empty during the callbacks. The lists
        // live on the world's scratch stacks (callbacks may destroy more, stacking theirs above).
        std::vector<GameObject*>& all = objectScratch_;
        const size_t allBase = all.size();
        destroyStack_.push_back(go);
        // A stack instead of recursion, giving a parent before its children and the last child
        // before the first.
        while (!destroyStack_.empty()) {
            GameObject* g = destroyStack_.back();
            destroyStack_.pop_back();
            if (!g->IsAlive()) continue;
            all.push_back(g);
            g->MarkDead();
            for (auto& c : g->components_)
                if (c->IsAlive()) {
                    for (uint64_t id : c->sequences_) StopSequence(id);
                }
            for (Transform* t : g->transform_.Children()) destroyStack_.push_back(t->GetGameObject());
        }
        const size_t allEnd = all.size();
        for (size_t i = allBase; i < allEnd; ++i) {
            // Read by index each time, as a nested Destroy pushes onto the same vectors and may
            // move their storage. It trims them back to its own base, so the entries below stay in
            // place.
            GameObject* g = all[i];
            std::vector<Component*>& list = componentScratch_;
            const size_t base = list.size();
            // Pointers are copied so that a callback changing components_ does not disturb the
            // walk.
            for (auto& c : g->components_) list.push_back(c.get());
            const size_t end = list.size();
            for (size_t k = base; k < end; ++k) {
                Component* c = list[k];
                if (!c->IsAlive()) continue;
                const bool wasEnabled = c->enableCalled_;
                c->MarkDead();
                // Takes it off the per-frame lists now, so a pass already under way does not reach
                // it.
                RefreshCallbacks(c);
                if (wasEnabled) {
                    c->enableCalled_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) c->OnDestroy();
            }
            list.resize(base);
            // Systems hear of the object after its components' callbacks, while its memory still
            // exists.
            for (auto& s : systems_) s->OnObjectDestroyed(*g);
        }
        all.resize(allBase);
        return;
    }
    // A lone component takes the same steps, but its object lives on and the systems are not told.
    if (auto* c = dynamic_cast<Component*>(object)) {
        for (uint64_t id : c->sequences_) StopSequence(id);
        const bool wasEnabled = c->enableCalled_;
        c->MarkDead();
        RefreshCallbacks(c);
        if (wasEnabled) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        return;
    }
    Log::Error("Destroy: the object is neither a game object nor a component");
}

void World::FlushDestroyed() {
    if (!destroyedThisFrame_) return;
    // Cleared first, so a Destroy made by a destructor further down is left for the next flush.
    destroyedThisFrame_ = false;
    auto gone = [](Component* c) { return !c->IsAlive(); };
    // The lists of raw pointers are cleaned before anything is released, because the predicates
    // read the components they test.
    components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
    for (auto& entry : typeLists_)
        if (entry) entry->items.erase(std::remove_if(entry->items.begin(), entry->items.end(), gone), entry->items.end());
    pendingStart_.erase(
        std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return !c->IsAlive(); }),
        pendingStart_.end());
    for (auto& o : objects_) {
        if (o->IsAlive()) {
            auto& comps = o->components_;
            comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return !c->IsAlive(); }), comps.end());
            // Dead children leave living parents while the child objects can still be asked
            // whether they are alive.
            auto& kids = o->transform_.children_;
            kids.erase(
                std::remove_if(kids.begin(), kids.end(), [](Transform* t) { return !t->GetGameObject()->IsAlive(); }),
                kids.end());
        }
    }
    // Dead objects are first gathered in one place and freed together at the end, since the loop
    // below still reads parents that may be dead too. Moving them out leaves null entries in
    // objects_, which are then removed.
    std::vector<std::unique_ptr<GameObject>>& dead = flushDead_;
    for (auto& o : objects_)
        if (!o->IsAlive()) dead.push_back(std::move(o));
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (auto& d : dead) {
        Transform* p = d->transform_.parent_;
        if (p && p->GetGameObject()->IsAlive()) d->transform_.DetachFromParent();
        // Links between dead objects are cut, so none keeps a pointer to one freed before it.
        d->transform_.parent_ = nullptr;
        d->transform_.children_.clear();
    }
    dead.clear();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    // The scene for kept objects is made on first use. SceneCount, GetSceneAt, SetActiveScene and
    // UnloadSceneAsync leave it out.
    if (!keepScene_) {
        Scene s;
        s.handle = nextSceneHandle_++;
        s.name = "DontDestroyOnLoad";
        s.isLoaded = true;
        scenes_.push_back(s);
        keepScene_ = s.handle;
    }
    // Set on the root, because unloading picks root objects by scene_ and takes their children
    // along whatever scene those hold.
    object->GetTransform().Root()->GetGameObject()->scene_ = keepScene_;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    if (!tmpl.build) {
        Log::Error(Str("Template '", tmpl.name, "' has no builder"));
        return nullptr;
    }
    GameObject* root = tmpl.build(*this, tmpl.data);
    if (!root) {
        Log::Error(Str("Template '", tmpl.name, "' could not be built"));
        return nullptr;
    }
    if (parent) root->GetTransform().SetParent(parent, false);
    return root;
}

// Scans the objects in the order they were made, so among equal names the oldest active one is
// returned.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->IsAlive() && o->ActiveInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
    for (auto& o : objects_)
        if (o->IsAlive() && o->name == name) return o.get();
    return nullptr;
}

// --- Scenes -----------------------------------------------------------------------------------

Scene& World::CreateScene(std::string name) {
    Scene s;
    s.handle = nextSceneHandle_++;
    s.name = std::move(name);
    s.isLoaded = true;
    scenes_.push_back(s);
    if (!activeScene_) activeScene_ = s.handle;
    // Points into scenes_, so adding or removing a scene can invalidate it; keep the handle for
    // longer use.
    return scenes_.back();
}

Scene* World::GetScene(int handle) {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

Scene* World::GetSceneByName(std::string_view name) {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

// If the active handle matches no scene, the first ordinary scene takes over, and with none left a
// new one is made, so callers get a usable scene.
Scene& World::ActiveScene() {
    if (Scene* s = GetScene(activeScene_)) return *s;
    for (auto& s : scenes_)
        if (s.handle != keepScene_) {
            activeScene_ = s.handle;
            return s;
        }
    return CreateScene("Main");
}

bool World::SetActiveScene(int handle) {
    Scene* s = GetScene(handle);
    if (!s || !s->isLoaded || handle == keepScene_) return false;
    activeScene_ = handle;
    return true;
}

int World::SceneCount() const {
    int n = 0;
    for (auto& s : scenes_)
        if (s.handle != keepScene_ && s.isLoaded) ++n;
    return n;
}

int World::AddSceneToBuildList(std::string name, SceneBuilder builder, std::string path) {
    // Has to happen before name is moved from on the next line.
    if (path.empty()) path = name;
    buildList_.push_back({std::move(name), std::move(builder), std::move(path)});
    return int(buildList_.size()) - 1;
}

std::string World::ScenePathByBuildIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::Warning(Str("ScenePathByBuildIndex: build index ", buildIndex, " is not in the build list (0..",
                         int(buildList_.size()) - 1, ")"));
        return {};
    }
    return buildList_[size_t(buildIndex)].path;
}

Scene* World::GetSceneAt(int index) {
    if (index < 0) return nullptr;
    // index-- is reached only for scenes that pass the first two tests, so positions match what
    // SceneCount counts.
    for (auto& s : scenes_)
        if (s.handle != keepScene_ && s.isLoaded && index-- == 0) return &s;
    return nullptr;
}

std::vector<GameObject*> World::GetRootGameObjects(int sceneHandle) const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->GetTransform().Parent() && o->scene_ == sceneHandle) roots.push_back(o.get());
    return roots;
}

// Extends a shared object's life until Step ends. The pointer to void still releases it with its
// own deleter, so objects of different types can share the list.
void World::KeepUntilEndOfFrame(std::shared_ptr<const void> object) {
    if (object) keptUntilEndOfFrame_.push_back(std::move(object));
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return LoadSceneAsync(int(i), mode);
    Log::Error(Str("LoadSceneAsync: no scene named '", name, "' in the build list"));
    return nullptr;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::Error(Str("LoadSceneAsync: build index ", buildIndex, " is not in the build list"));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Only queued: a request made in frame 10 is carried out in frame 11 at the earliest, so the
    // caller has time to set completed.
    sceneOps_.push_back({true, buildIndex, 0, mode, op, time.frameCount});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(int sceneHandle) {
    Scene* s = GetScene(sceneHandle);
    if (!s || sceneHandle == keepScene_) {
        Log::Error(Str("UnloadSceneAsync: scene ", sceneHandle, " is not loaded"));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneHandle = sceneHandle;
    sceneOps_.push_back({false, -1, sceneHandle, LoadSceneMode::Additive, op, time.frameCount});
    return op;
}

// Destroys the roots while the scene is still listed, then removes the entry and picks another
// active scene, so the handlers see the final state and get a copy of the removed entry.
void World::UnloadSceneNow(int handle) {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->GetTransform().Parent() && o->scene_ == handle) roots.push_back(o.get());
    for (GameObject* r : roots) Destroy(r);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.handle == handle; });
    if (it == scenes_.end()) return;
    Scene copy = *it;
    copy.isLoaded = false;
    scenes_.erase(it);
    if (activeScene_ == handle) {
        // Stays 0 when no ordinary scene is left, which lets the next scene created or loaded
        // become active.
        activeScene_ = 0;
        for (auto& s : scenes_)
            if (s.handle != keepScene_) {
                activeScene_ = s.handle;
                break;
            }
    }
    GuardedCall("A scene-unloaded handler", nullptr, [&] { sceneUnloaded.Raise(copy); });
}

void World::ProcessSceneOps() {
    if (sceneOps_.empty()) return;
    std::vector<PendingSceneOp> ready, later;
    for (auto& op : sceneOps_) (op.frameRequested < time.frameCount ? ready : later).push_back(op);
    // Replaced before the work begins, so requests made by builders or handlers join the queue for
    // a later frame.
    sceneOps_ = std::move(later);
    for (auto& op : ready) {
        if (!op.load) {
            if (GetScene(op.sceneHandle)) UnloadSceneNow(op.sceneHandle);
        } else {
            if (op.mode == LoadSceneMode::Single) {
                // Handles are collected first, because UnloadSceneNow erases from scenes_.
                std::vector<int> handles;
                for (auto& s : scenes_)
                    if (s.handle != keepScene_) handles.push_back(s.handle);
                for (int h : handles) UnloadSceneNow(h);
            }
            Scene s;
            s.handle = nextSceneHandle_++;
            s.name = buildList_[size_t(op.buildIndex)].name;
            s.buildIndex = op.buildIndex;
            scenes_.push_back(s);
            if (op.mode == LoadSceneMode::Single || !activeScene_) activeScene_ = s.handle;
            buildingScene_ = s.handle;
            buildList_[size_t(op.buildIndex)].builder(*this, s);
            buildingScene_ = 0;
            // Looked up again by handle, since the builder may have added scenes and moved the
            // list.
            Scene* loaded = GetScene(s.handle);
            loaded->isLoaded = true;
            op.op->sceneHandle = s.handle;
            // Handlers get a copy: one that creates scenes would move the list under the others.
            const Scene done = *loaded;
            GuardedCall("A scene-loaded handler", nullptr, [&] { sceneLoaded.Raise(done, op.mode); });
        }
        // Set before completed is called, so the callback reads a finished operation. An unload
        // whose scene is already gone ends as done as well.
        op.op->isDone = true;
        op.op->progress = 1.0f;
        if (op.op->completed) op.op->completed();
    }
}

// --- Application ------------------------------------------------------------------------------

void World::SendApplicationPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // The count is fixed, so components added by a callback are not told. Indexes stay valid
    // because Destroy leaves dead entries in place until the flush.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->IsAlive() && c->awoken_) c->OnApplicationPause(paused);
    }
}

void World::SendApplicationQuit() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->IsAlive() && c->awoken_) c->OnApplicationQuit();
    }
    // Ends the loop in StepSeconds; Step itself does not test it.
    quitRequested_ = true;
}

// --- Sequences --------------------------------------------------------------------------------

SequenceHandle World::StartSequence(Component* owner, Sequence sequence) {
    if (!sequence.Valid() || !owner || !owner->IsAlive()) return {};
    if (!owner->GetGameObject()->ActiveInHierarchy()) {
        Log::Warning(Str("A sequence cannot start on inactive object '", owner->GetGameObject()->name, "'"));
        return {};
    }
    auto state = std::make_shared<SequenceState>();
    state->id = nextSequenceId_++;
    auto h = sequence.RawHandle();
    // Has to be set before the first resume, as the coroutine's body may look for its state as
    // soon as it runs.
    h.promise().state = state;
    owner->sequences_.push_back(state->id);
    sequences_.push_back({state, std::move(sequence), Ref<Component>(owner)});
    state->leaf = h;
    // Runs the body up to its first wait inside this call. The entry is already listed, so the
    // body can stop its own sequence, and h was taken before the sequence moved into the list.
    h.resume();
    return {state->id};
}

void World::StopSequence(uint64_t id) {
    for (auto& e : sequences_)
        if (e.state->id == id) {
            // Only marks it, so a sequence can be stopped from its own body; ReapSequences frees
            // the frame later.
            e.state->stopped = true;
            return;
        }
}

size_t World::RunningSequenceCount() const {
    size_t n = 0;
    for (auto& e : sequences_)
        if (!e.state->stopped && !e.state->finished) ++n;
    return n;
}

void World::ResumeSequences() {
    // Fixed count: sequences started during this walk have already run to their first wait and are
    // not resumed again until the next frame.
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        // A separate reference, because a resumed body may start sequences and move the storage of
        // sequences_.
        std::shared_ptr<SequenceState> state = sequences_[i].state;
        if (state->stopped || state->finished) continue;
        Component* owner = sequences_[i].owner.Get();
        // A destroyed or inactive owner ends the sequence for good; activating the object again
        // does not continue it.
        if (!owner || !owner->GetGameObject()->ActiveInHierarchy()) {
            state->stopped = true;
            continue;
        }
        bool ready = false;
        // Frame and time waits need a frame after frameStarted, however short they are. Until has
        // no such condition and may be met in the same frame.
        const bool laterFrame = time.frameCount > state->frameStarted;
        switch (state->wait) {
            case WaitKind::None:
                ready = false;
                break;
            case WaitKind::NextFrame:
                ready = laterFrame;
                break;
            case WaitKind::GameTime:
                ready = laterFrame && time.time + 1e-9 >= state->until;
                break;
            case WaitKind::RealTime:
                ready = laterFrame && time.RealtimeSinceStartup() + 1e-9 >= state->until;
                break;
            case WaitKind::Until:
                ready = !state->predicate || state->predicate();
                break;
        }
        // stopped is tested again because the predicate may have stopped the sequence.
        if (!ready || state->stopped) continue;
        // Reset before resuming, as the body sets its next wait while it runs and a later reset
        // would wipe it out.
        state->wait = WaitKind::None;
        state->predicate = nullptr;
        state->leaf.resume();
    }
}

void World::ReapSequences() {
    bool any = false;
    for (auto& e : sequences_)
        if (e.state->stopped || e.state->finished) any = true;
    if (!any) return;
    // The finished ones move to reaped_ (kept for its storage) and the rest close up in order.
    size_t kept = 0;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        // With A, B and C listed and B finished, A stays, B goes to reaped_, C moves to index 1
        // and kept ends at 2.
        SequenceEntry& e = sequences_[i];
        if (e.state->stopped || e.state->finished)
            reaped_.push_back(std::move(e));
        else if (kept++ != i)
            sequences_[kept - 1] = std::move(e);
    }
    sequences_.erase(sequences_.begin() + long(kept), sequences_.end());
    // Owners forget the ids before the frames go. Freeing a frame runs the destructors of its
    // locals, so that waits until sequences_ is whole again.
    for (auto& e : reaped_)
        if (Component* c = e.owner.Get()) {
            auto& ids = c->sequences_;
            ids.erase(std::remove(ids.begin(), ids.end(), e.state->id), ids.end());
        }
    reaped_.clear();  // frees the coroutine frames
}

}  // namespace hideout
