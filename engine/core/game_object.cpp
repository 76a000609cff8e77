/*
 * Keeps the active state of a subtree up to date and delivers the callbacks that follow from it.
 * SetActive and OnParentChanged both end in RefreshActive, which combines the parent's state with
 * the object's own, notifies its components and then descends to the children. Attach takes a new
 * component through the same steps, Awake before enable. Callbacks can change objects in the
 * middle of a walk, so state is checked again after them.
 */
#include "engine/core/game_object.h"

#include "engine/core/guarded_call.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hideout {

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(Str("GameObject '", name, "': layer ", layer, " is outside 0..31"));
        return;
    }
    layer_ = layer;
    transform_.Touch();
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : transform_.Children()) c->GetGameObject()->SetLayerRecursively(layer);
}

// Walks up to the root, because a child's own scene_ is not updated when it is moved under a
// parent.
int GameObject::SceneHandle() const {
    const Transform* t = &transform_;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject()->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    const Transform* p = transform_.Parent();
    // Under an inactive parent the effective state stays false, so only the object's own switch
    // changes and no callback runs.
    RefreshActive(p ? p->GetGameObject()->activeInHierarchy_ : true);
    transform_.Touch();
}

void GameObject::OnParentChanged() {
    const Transform* p = transform_.Parent();
    if (!p) scene_ = world_->buildingScene_ ? world_->buildingScene_ : world_->ActiveScene().handle;
    RefreshActive(p ? p->GetGameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    if (!IsAlive()) return;
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        for (auto& c : components_) {
            world_->RefreshCallbacks(c.get());
            if (now && !c->started_) world_->MayStart();
        }
        // Snapshot: callbacks may add components (on the world's scratch stack, see world.h).
        std::vector<Component*>& list = world_->componentScratch_;
        // Nested calls push above `base` and cut back to their own base, so this range stays
        // intact. It is read by index because a push may move the storage.
        const size_t base = list.size();
        for (auto& c : components_) list.push_back(c.get());
        const size_t end = list.size();
        for (size_t i = base; i < end; ++i) {
            Component* c = list[i];
            if (!c->IsAlive()) continue;
            if (now) {
                if (!c->awoken_) {
                    // Set before the call, so that a change of active state inside Awake cannot
                    // run it a second time.
                    c->awoken_ = true;
                    GuardedCall("Awake", c, [c] { c->Awake(); });
                }
                // Awake may have destroyed or disabled the component or deactivated the object, so
                // all three are checked again.
                if (c->IsAlive() && c->enabled_ && activeInHierarchy_) world_->CallEnable(c);
            } else {
                world_->CallDisable(c);
                c->StopAllSequences();
            }
        }
        list.resize(base);
    }
    std::vector<Transform*>& children = world_->transformScratch_;
    const size_t base = children.size();
    children.insert(children.end(), transform_.Children().begin(), transform_.Children().end());
    const size_t end = children.size();
    for (size_t i = base; i < end; ++i) children[i]->GetGameObject()->RefreshActive(activeInHierarchy_);
    children.resize(base);
}

// The component is stored even when the object is destroyed, so the pointer AddComponent returns
// stays valid; it is then neither registered nor awoken.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (!IsAlive()) {
        Log::Error(Str("AddComponent on destroyed object '", name, "'"));
        return;
    }
    world_->RegisterComponent(raw);
    // On an inactive object Awake waits until RefreshActive first finds the object active.
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        GuardedCall("Awake", raw, [raw] { raw->Awake(); });
        if (raw->IsAlive() && raw->enabled_ && activeInHierarchy_) world_->CallEnable(raw);
    }
}

}  // namespace hideout
