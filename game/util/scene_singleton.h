#pragma once
// SceneSingleton<T, Base>: base of components that exist once per game (T derives from
// SceneSingleton<T>; Base, Component unless given, is the component class it extends). Instance() finds the active one
// or creates an object named after T holding a new one; a second T created later sees the registered one in its
// creation step and destroys its own object.
//
//   class CharacterManager : public SceneSingleton<CharacterManager> { ... };
//   CharacterManager::Instance()->Roster();
//
// The creation step runs in Awake. A derived class that needs its own Awake calls
// SceneSingleton<T>::Awake() first and returns early when isDuplicateInstance is set. Fields the
// creation step reads (keepAcrossScenes) must be set before Awake: through T's constructor
// (AddComponent forwards its arguments) or by adding the component to an inactive object.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/util/type_name.h"

namespace hideout {

template <class T, class Base = Component>
class SceneSingleton : public Base {
public:
    // When true the registered instance's object survives scene changes (DontDestroyOnLoad).
    bool keepAcrossScenes = true;
    // Set on a component that found another instance registered and removed itself.
    bool isDuplicateInstance = false;

    // The instance of T: the registered one, else an active T found in the loaded scenes, else a
    // new one on a new object named TypeName<T>(). nullptr only when no world is running.
    static T* Instance() {
        if (T* t = instance_.Get()) return t;
        if (!World::HasCurrent()) return nullptr;
        World& world = World::Current();
        T* found = world.FindObjectOfType<T>();
        if (!found) {
            GameObject* go = world.CreateObject(TypeName<T>());
            found = go->AddComponent<T>();  // its creation step registers it
            if (!found->IsAlive()) return nullptr;
        }
        instance_ = found;
        if (found->keepAcrossScenes) found->KeepAcrossScenes();
        return found;
    }

    // Whether a live instance is registered; never creates one.
    static bool IsInstanceExisting() { return bool(instance_); }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (T* current = instance_.Get()) {
            if (current == self) return;
            isDuplicateInstance = true;
            this->GetWorld().Destroy(this->GetGameObject());
            return;
        }
        instance_ = self;
        if (keepAcrossScenes) KeepAcrossScenes();
    }

private:
    // Only a root object survives scene changes; a nested singleton stays with its hierarchy
    // (marking it would carry its whole root along).
    void KeepAcrossScenes() {
        if (this->GetTransform().Parent()) {
            Log::Info(Str("SceneSingleton ", TypeName<T>(), ": '", this->GetGameObject()->name,
                          "' is not a root object and stays with its scene"));
            return;
        }
        this->GetWorld().DontDestroyOnLoad(this->GetGameObject());
    }

    // A weak handle, so a destroyed instance reads as unregistered.
    static inline Ref<T> instance_;
};

}  // namespace hideout
