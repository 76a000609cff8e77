#pragma once
// World: the running engine. Owns every object, the frame loop, time, input, the random source,
// layers, scenes, delayed sequences and the engine systems (physics, navigation, rendering...).
//
// Frame order of Step():
//   1. input        Input.BeginFrame, then systems' Input phase (platform events, scripts, bots),
//                   then systems' Events phase (the UI event system routes pointer presses)
//   2. scenes       pending scene loads/unloads complete; scene-loaded/unloaded handlers run
//   3. fixed steps  as many 0.02 s steps as the accumulated scaled time needs; each runs
//                   FixedUpdate on components, then the systems' PhysicsStep phase (triggers)
//   4. Start        of components that have not started yet
//   5. Update
//   6. sequences    waiting delayed sequences resume
//   7. animation    systems' Animation phase
//   8. tweens       systems' Tweens phase
//   9. LateUpdate
//  10. render       systems' Render phase (rendering, audio mixing bookkeeping)
//  11. end          systems' EndOfFrame phase (screenshots), then destroyed objects are freed
//                   and objects kept until the end of the frame are let go
// Every loop over components runs over the list as it stood when the loop began, so components
// added during a loop wait for the next pass and destroyed ones are skipped.
//
// The FixedUpdate, Update and LateUpdate passes visit only the components on their list: started,
// active, enabled, and of a type that overrides the callback (docs/core.md). The lists are kept in
// registration order as components start, are enabled, disabled, activated, deactivated and
// destroyed; one that joins during a pass is visited in it when it comes after the component
// running then, as it would be walking every component.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace hideout {

enum class FramePhase { Input, Events, PhysicsStep, Animation, Tweens, Render, EndOfFrame };

// An engine module that runs in frame phases. Systems are owned by the world.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(FramePhase phase, World& world) {}
    // Called when a game object is destroyed (before its memory goes).
    virtual void OnObjectDestroyed(GameObject& object) {}
};

struct WorldSettings {
    uint64_t seed = 1;
    bool virtualClock = true;  // headless runs and tests
    std::string dataDir;       // preferences, profile, logs; empty = none
    std::string contentDir;    // shipped content; empty = the built-in path
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this process. Engine singletons hang off it.
    static World& Current();
    static bool HasCurrent();

    Time time;
    Input input;
    Screen screen;
    Random random;
    Layers layers;
    Tags tags;
    const WorldSettings& Settings() const { return settings_; }
    Clock& GetClock() { return *clock_; }
    std::string ContentPath(std::string_view relative) const;
    std::string DataPath(std::string_view relative) const;

    // --- Frame loop ---
    // Runs one frame that took `unscaledSeconds` of real time (the virtual clock advances by it).
    void Step(double unscaledSeconds);
    // Runs frames of 1/60 s until `seconds` of unscaled time have passed.
    void StepSeconds(double seconds, double frame = 1.0 / 60.0);
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // --- Objects ---
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys a game object (with its children) or a component. Handles read empty at once,
    // OnDisable/OnDestroy run now, memory is freed at the end of the frame.
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Active object with this name, or nullptr.
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Components of type T (any class: a component, a base or an interface) in registration order,
    // alive and, unless includeInactive, active and enabled. Each type asked for gets a list of its
    // own, kept from then on as components are added and freed, so a search visits only its kind.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        const std::vector<Component*>& list = TypeList(ComponentQueryIndex<T>(), &IsComponentOf<T>);
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c->IsAlive() && (includeInactive || c->IsActiveAndEnabled())) return ComponentCast<T>(c);
        }
        return nullptr;
    }
    // The first for which match(T*) holds.
    template <class T, class P>
    T* FindFirstObjectOfType(P&& match, bool includeInactive = false) const {
        const std::vector<Component*>& list = TypeList(ComponentQueryIndex<T>(), &IsComponentOf<T>);
        for (size_t i = 0, n = list.size(); i < n; ++i) {
            Component* c = list[i];
            if (c->IsAlive() && (includeInactive || c->IsActiveAndEnabled()))
                if (T* t = ComponentCast<T>(c); match(t)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType<T>(out, includeInactive);
        return out;
    }
    // Into reused storage: `out` is cleared first.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        ForEachObjectOfType<T>([&out](T* t) { out.push_back(t); }, includeInactive);
    }
    // Calls f(T*) for each, without a list; f may add components (they are not visited).
    template <class T, class F>
    void ForEachObjectOfType(F&& f, bool includeInactive = false) const {
        const std::vector<Component*>& list = TypeList(ComponentQueryIndex<T>(), &IsComponentOf<T>);
        for (size_t i = 0, n = list.size(); i < n; ++i) {
            Component* c = list[i];
            if (c->IsAlive() && (includeInactive || c->IsActiveAndEnabled())) f(ComponentCast<T>(c));
        }
    }
    template <class F>
    void ForEachRoot(F&& f) const {
        for (auto& o : objects_)
            if (o->IsAlive() && !o->GetTransform().Parent()) f(*o);
    }

    // --- Systems ---
    // A system type's slot, the same in every world: a lookup is an index, not a hash.
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    template <class T>
    T* GetSystem() const {
        const size_t slot = SystemSlot<T>();
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        const size_t slot = SystemSlot<T>();
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T& GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem<T>();
    }

    // --- Scenes ---
    // Appends a scene to the build list and returns its build index. `path` is where its data
    // comes from (empty: the name); the build list is what LoadSceneAsync can load.
    int AddSceneToBuildList(std::string name, SceneBuilder builder, std::string path = {});
    // Scenes in the build list; valid build indices are 0 .. BuildSceneCount() - 1.
    int BuildSceneCount() const { return int(buildList_.size()); }
    // The path (or, without one, the name) of a build-list entry; "" (logged) outside the list.
    std::string ScenePathByBuildIndex(int buildIndex) const;
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int sceneHandle);
    // Creates an empty loaded scene at once (the first scene of a program or a test).
    Scene& CreateScene(std::string name);
    Scene* GetScene(int handle);
    Scene* GetSceneByName(std::string_view name);
    Scene& ActiveScene();
    bool SetActiveScene(int handle);
    int SceneCount() const;  // loaded scenes, the keep-across-scenes one excluded
    // The loaded scene at `index` (0 .. SceneCount() - 1) in the order the scenes were loaded, the
    // keep-across-scenes one excluded; nullptr outside that range.
    Scene* GetSceneAt(int index);
    // The root objects of a scene, in the order they were created.
    std::vector<GameObject*> GetRootGameObjects(int sceneHandle) const;
    Event<const Scene&, LoadSceneMode> sceneLoaded;
    Event<const Scene&> sceneUnloaded;

    // --- Application notifications ---
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    bool IsPaused() const { return paused_; }

    // Holds a shared object until the end of this frame, after the frame's last callback, so code
    // of an object that was just let go of (a state left from inside its own handler) stays valid
    // until it returns.
    void KeepUntilEndOfFrame(std::shared_ptr<const void> object);

    // --- Sequences (used by Component) ---
    SequenceHandle StartSequence(Component* owner, Sequence sequence);
    void StopSequence(uint64_t id);
    size_t RunningSequenceCount() const;

    // Transforms of this world listed by their watches since the last clear (see Transform::AddWatch);
    // a destroyed transform's entry is nullptr.
    const std::vector<Transform*>& WatchedChanges() const { return watchedChanges_; }
    void ClearWatchedChanges();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct SequenceEntry {
        std::shared_ptr<SequenceState> state;
        Sequence root;
        Ref<Component> owner;
    };
    struct PendingSceneOp {
        bool load = true;
        int buildIndex = -1;
        int sceneHandle = 0;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
        uint64_t frameRequested = 0;
    };
    struct BuildEntry {
        std::string name;
        SceneBuilder builder;
        std::string path;
    };

    // A per-frame pass's components in registration order; `next` is where a running pass is.
    struct CallbackList {
        std::vector<Component*> items;
        size_t next = 0;         // items before it are those with order_ <= lastOrder
        uint64_t lastOrder = 0;  // the component visited last in the running pass
        bool running = false;
    };

    template <class T>
    static bool IsComponentOf(Component* c) {
        return ComponentCast<T>(c) != nullptr;
    }
    // The registered components (destroyed ones until the frame ends) that are of a query type.
    const std::vector<Component*>& TypeList(int query, bool (*is)(Component*)) const;

    void RegisterComponent(Component* c);
    // Puts a component on or takes it off the per-frame lists after anything that decides them
    // changed (started, enabled, active in the hierarchy, destroyed).
    void RefreshCallbacks(Component* c);
    void ListInsert(CallbackList& list, Component* c);
    void ListRemove(CallbackList& list, Component* c);
    template <class F>
    void RunPass(CallbackList& list, std::string_view what, F&& call);
    // Notes that a component not yet started may start at the next Start pass.
    void MayStart() { startPending_ = true; }
    void RunPhase(FramePhase phase);
    void RunStarts();
    void ResumeSequences();
    void ProcessSceneOps();
    void UnloadSceneNow(int handle);
    void FlushDestroyed();
    void ReapSequences();
    void CallEnable(Component* c);
    void CallDisable(Component* c);

    WorldSettings settings_;
    std::unique_ptr<Clock> clock_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> watchedChanges_;
    std::vector<Component*> components_;  // registration order; destroyed ones leave at frame end
    struct TypeEntry {
        bool (*is)(Component*) = nullptr;  // null: nobody asked for the type yet
        std::vector<Component*> items;     // registration order
    };
    mutable std::vector<std::unique_ptr<TypeEntry>> typeLists_;  // by query index; entries never move
    std::vector<Component*> pendingStart_;  // not started yet, in the order they start
    std::vector<Component*> startBatch_;    // the Start pass's copy (kept for its storage)
    // Scratch stacks for walks whose callbacks may start the same walk again: each keeps its part
    // above where the stack stood and gives it back, so none of them allocates once warm.
    std::vector<Component*> componentScratch_;
    std::vector<GameObject*> objectScratch_;
    std::vector<GameObject*> destroyStack_;
    std::vector<Transform*> transformScratch_;
    std::vector<std::unique_ptr<GameObject>> flushDead_;  // FlushDestroyed's, emptied each time
    CallbackList fixedUpdates_, updates_, lateUpdates_;
    uint64_t nextComponentOrder_ = 1;
    bool startPending_ = false;  // a pending component may have become ready to start
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    static size_t NextSystemSlot();
    std::vector<WorldSystem*> systemSlots_;  // by SystemSlot<T>()
    std::vector<SequenceEntry> sequences_;
    std::vector<SequenceEntry> reaped_;  // ReapSequences's storage
    uint64_t nextSequenceId_ = 1;
    std::vector<Scene> scenes_;
    std::vector<BuildEntry> buildList_;
    std::vector<PendingSceneOp> sceneOps_;
    std::vector<std::shared_ptr<const void>> keptUntilEndOfFrame_;
    int nextSceneHandle_ = 1;
    int activeScene_ = 0;
    int keepScene_ = 0;
    int buildingScene_ = 0;  // roots created while a scene builder runs go here
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool destroyedThisFrame_ = false;
    bool runningSequences_ = false;
};

}  // namespace hideout
