/*
 * Moves copies between two lists: TakeCopy takes the head of _pool into _instances, and Park puts
 * a copy at the back of _pool. A Ref whose object has been destroyed tests false, which is how the
 * counts skip dead copies and how DropDestroyed finds them. Switching a copy off can run callbacks
 * that call the pool again, so on release and disposal a copy leaves its old list first.
 */
#include "game/alternative/level/component_pool_factory.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/alternative/core/log.h"

namespace hideout::alt {

void ComponentPoolFactory::Awake() {
    if (_count < 0) {
        Log::Error(Str("Pool '", GetGameObject()->name, "': a count of ", _count, " copies is unusable; none made"));
        _count = 0;
    }
    if (CountInstances() > 0 || _count == 0) return;
    if (!_template.build) {
        Log::Error(Str("Pool '", GetGameObject()->name, "' has no template; no copies made in advance"));
        return;
    }
    // Taken copies stay in _instances until the release below, so one pass does not reuse the copy
    // of another: with a _count of 3 they get sibling places 0, 1 and 2, then all three are
    // parked. A failed Instantiate ends the loop.
    for (int i = 0; i < _count; ++i)
        if (!TakeCopy(
                CountInstances(), [](GameObject&) { return true; }, "copy"))
            break;
    ReleaseAllInstances();
}

Transform* ComponentPoolFactory::Content() const {
    GameObject* content = _content.Get();
    return content ? &content->GetTransform() : &GetTransform();
}

Transform& ComponentPoolFactory::Storage() const {
    GameObject* storage = _poolStorage.Get();
    return storage ? storage->GetTransform() : GetTransform();
}

int ComponentPoolFactory::CountInstances() const {
    return int(std::count_if(_instances.begin(), _instances.end(), [](const Ref<GameObject>& r) { return bool(r); }));
}

int ComponentPoolFactory::CountWaiting() const {
    return int(std::count_if(_pool.begin(), _pool.end(), [](const Ref<GameObject>& r) { return bool(r); }));
}

void ComponentPoolFactory::DropDestroyed() {
    const auto dead = [](const Ref<GameObject>& r) { return !r; };
    const size_t waiting = _pool.size(), inUse = _instances.size();
    _pool.erase(std::remove_if(_pool.begin(), _pool.end(), dead), _pool.end());
    _instances.erase(std::remove_if(_instances.begin(), _instances.end(), dead), _instances.end());
    if (_pool.size() != waiting || _instances.size() != inUse)
        Log::Warning(Str("Pool '", GetGameObject()->name, "': ", waiting - _pool.size(), " waiting and ",
                         inUse - _instances.size(), " used copies were destroyed elsewhere; dropped"));
}

GameObject* ComponentPoolFactory::TakeCopy(int siblingIndex, HasPiece hasPiece, const std::string& wanted) {
    // Must come first: the code below uses the front of _pool without a null check, and a
    // destroyed waiting copy would give null there.
    DropDestroyed();
    bool made = false;
    if (_pool.empty()) {
        // Made under storage, so a copy that cannot serve waits where waiting copies belong.
        GameObject* copy = GetWorld().Instantiate(_template, &Storage());
        if (!copy) return nullptr;
        _pool.push_back(Ref<GameObject>(copy));
        made = true;
    }
    GameObject* copy = _pool.front().Get();
    if (!hasPiece(*copy)) {
        // Left at the head of the queue: a request that cannot be served changes nothing.
        if (made) copy->SetActive(false);
        Log::Error(Str("Pool '", GetGameObject()->name, "': its copy '", copy->name, "' has no ", wanted,
                       "; it stays in the pool and none is handed out"));
        return nullptr;
    }
    _pool.pop_front();
    Transform& t = copy->GetTransform();
    Transform* content = Content();
    // When storage and content are the same object a waiting copy already has the right parent, so
    // only a new copy or a real change of parent needs this.
    if (made || &Storage() != content) t.SetParent(content, false);
    _instances.push_back(Ref<GameObject>(copy));
    // Copies queued by PutInstancesToPool can still be active; those are not switched on again.
    if (!copy->ActiveSelf()) copy->SetActive(true);
    if (t.SiblingIndex() != siblingIndex) t.SetSiblingIndex(siblingIndex);
    return copy;
}

void ComponentPoolFactory::Park(GameObject& copy) {
    copy.SetActive(false);
    copy.GetTransform().SetParent(&Storage());
    _pool.push_back(Ref<GameObject>(&copy));
}

void ComponentPoolFactory::ReleaseObject(GameObject* copy) {
    const auto it = std::find_if(_instances.begin(), _instances.end(),
                                 [copy](const Ref<GameObject>& r) { return r && r.Get() == copy; });
    if (it == _instances.end()) return;
    // Erased before parking, so disable callbacks no longer find the copy in use, and a second
    // release of it returns above.
    _instances.erase(it);
    Park(*copy);
}

void ComponentPoolFactory::ReleaseAllInstances() {
    // Parking runs the copies' disable callbacks, which may ask the pool for more: work on a
    // list of its own.
    std::vector<Ref<GameObject>> inUse;
    inUse.swap(_instances);
    for (const Ref<GameObject>& r : inUse)
        if (GameObject* copy = r.Get()) Park(*copy);
}

// With A and B in use and C waiting, the queue becomes A, B, C. Two Get calls then return A and B
// in their old order, and HideUnusedInstances switches off only C.
void ComponentPoolFactory::PutInstancesToPool() {
    std::deque<Ref<GameObject>> queue;
    for (const Ref<GameObject>& r : _instances)
        if (r) queue.push_back(r);
    // The search keeps a copy from being queued twice, which would hand it to two users.
    for (const Ref<GameObject>& r : _pool)
        if (r && std::find(queue.begin(), queue.end(), r) == queue.end()) queue.push_back(r);
    _pool.swap(queue);
    _instances.clear();
}

void ComponentPoolFactory::HideUnusedInstances() {
    for (const Ref<GameObject>& r : _pool)
        if (GameObject* copy = r.Get()) copy->SetActive(false);
}

void ComponentPoolFactory::Dispose() {
    ReleaseAllInstances();
    std::deque<Ref<GameObject>> waiting;
    // The queue is emptied before anything is destroyed, so the pool no longer lists the copies
    // that are going.
    waiting.swap(_pool);
    for (const Ref<GameObject>& r : waiting)
        if (GameObject* copy = r.Get()) GetWorld().Destroy(copy);
}

}  // namespace hideout::alt
