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

int GameObject::SceneHandle() const {
    const Transform* t = &transform_;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject()->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    const Transform* p = transform_.Parent();
    RefreshActive(p ? p->GetGameObject()->activeInHierarchy_ : true);
    transform_.Touch();
}

void GameObject::OnParentChanged() {
    const Transform* p = transform_.Parent();
    if (!p) scene_ = world_->buildingScene_ ? world_->buildingScene_ : world_->ActiveScene().handle;
    RefreshActive(p ? p->GetGameObject()->activeInHierarchy_ : true);
}

namespace {

// A copy of a list taken before callbacks that may change it: on the stack for a short list (the
// usual object), so that switching an object on or off costs no allocation; on the heap beyond.
template <class T, size_t N>
class Snapshot {
public:
    template <class Range, class Get>
    Snapshot(const Range& range, Get get) : size_(range.size()) {
        T* out = small_;
        if (size_ > N) {
            large_.resize(size_);
            out = large_.data();
        }
        size_t i = 0;
        for (const auto& item : range) out[i++] = get(item);
    }
    const T* begin() const { return size_ > N ? large_.data() : small_; }
    const T* end() const { return begin() + size_; }

private:
    T small_[N];
    std::vector<T> large_;
    size_t size_;
};

}  // namespace

void GameObject::RefreshActive(bool parentActive) {
    if (!IsAlive()) return;
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Snapshot: callbacks may add components.
        const Snapshot<Component*, 16> list(components_, [](const std::unique_ptr<Component>& c) { return c.get(); });
        for (Component* c : list) {
            if (!c->IsAlive()) continue;
            if (now) {
                if (!c->awoken_) {
                    c->awoken_ = true;
                    GuardedCall("Awake", c, [c] { c->Awake(); });
                }
                if (c->IsAlive() && c->enabled_ && activeInHierarchy_) world_->CallEnable(c);
            } else {
                world_->CallDisable(c);
                c->StopAllSequences();
            }
        }
    }
    const Snapshot<Transform*, 16> children(transform_.Children(), [](Transform* t) { return t; });
    for (Transform* child : children) child->GetGameObject()->RefreshActive(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (!IsAlive()) {
        Log::Error(Str("AddComponent on destroyed object '", name, "'"));
        return;
    }
    world_->RegisterComponent(raw);
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        GuardedCall("Awake", raw, [raw] { raw->Awake(); });
        if (raw->IsAlive() && raw->enabled_ && activeInHierarchy_) world_->CallEnable(raw);
    }
}

}  // namespace hideout
