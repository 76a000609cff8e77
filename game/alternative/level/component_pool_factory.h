#pragma once
// ComponentPoolFactory: a pool of copies of one template (cages, particle effects). Copies in use
// are active, under _content and counted by CountInstances(); waiting copies are inactive, under
// _poolStorage (or, without one, the pool's own object, so that a copy given back never dies with
// the level scene it was used in) and queued first in, first out. Get<T>() hands out a copy's T
// (a component, its Transform or the GameObject itself), making a new copy only when none waits.
//
// Layout values (_template, _count, _content, _poolStorage) must be set before the pool's object
// is first activated: Awake makes _count copies in advance. A copy destroyed by anyone else is
// dropped, never handed out again.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/util/type_name.h"

namespace hideout::alt {

class ComponentPoolFactory : public Component {
public:
    // --- Layout ---
    Template _template;            // what the pool copies
    int _count = 0;                // copies made in advance
    Ref<GameObject> _content;      // parent of copies in use (empty: the pool's own object)
    Ref<GameObject> _poolStorage;  // parent of waiting copies (empty: the pool's own object)

    // Makes the copies in advance, unless some are in use already.
    void Awake() override;

    Transform* Content() const;
    // Copies in use (destroyed ones not counted).
    int CountInstances() const;

    // A copy's T, the copy going last among the copies in use; nullptr when no copy can be made or
    // the copy has no T (it then waits in the pool again, logged). For the caller's frame only:
    // keep a Ref.
    template <class T>
    T* Get() {
        return Get<T>(CountInstances());
    }
    // The same, with the copy moved to `siblingIndex` among its siblings.
    template <class T>
    T* Get(int siblingIndex) {
        GameObject* copy = TakeCopy(
            siblingIndex, [](GameObject& o) { return Find<T>(o) != nullptr; }, TypeName<T>());
        return copy ? Find<T>(*copy) : nullptr;
    }
    // Gives back the copy `piece` belongs to (a component, Transform or GameObject of a copy in
    // use): it is deactivated, moved to storage and queued. Anything else changes nothing.
    template <class T>
    void Release(T* piece) {
        if (piece) ReleaseObject(ObjectOf(*piece));
    }
    // Gives back every copy in use.
    void ReleaseAllInstances();
    // Queues every copy in use ahead of the waiting ones, as they are: nothing is deactivated or
    // moved (for reuse in the same order, followed by HideUnusedInstances).
    void PutInstancesToPool();
    // Deactivates every waiting copy.
    void HideUnusedInstances();
    // Gives back every copy in use, then destroys every waiting copy.
    void Dispose();

    // Copies waiting in the pool, destroyed ones not counted.
    int CountWaiting() const;

private:
    using HasPiece = bool (*)(GameObject&);

    template <class T>
    static T* Find(GameObject& o) {
        if constexpr (std::is_same_v<T, GameObject>)
            return &o;
        else if constexpr (std::is_same_v<T, Transform>)
            return &o.GetTransform();
        else
            return o.GetComponent<T>();
    }
    static GameObject* ObjectOf(GameObject& o) { return &o; }
    static GameObject* ObjectOf(Transform& t) { return t.GetGameObject(); }
    static GameObject* ObjectOf(Component& c) { return c.GetGameObject(); }

    GameObject* TakeCopy(int siblingIndex, HasPiece hasPiece, const std::string& wanted);
    void ReleaseObject(GameObject* copy);
    // Puts a copy in use into the waiting queue's back.
    void Park(GameObject& copy);
    Transform& Storage() const;
    // A waiting copy's slot that was destroyed elsewhere: dropped, with a log line.
    void DropDestroyed();

    std::vector<Ref<GameObject>> _instances;  // copies in use, in the order they were taken
    std::deque<Ref<GameObject>> _pool;        // copies waiting
};

}  // namespace hideout::alt
