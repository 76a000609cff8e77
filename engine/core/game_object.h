/*
 * Owns an object's components and answers typed lookups on the object, its descendants or its
 * ancestors. AddComponent records the type's tag and callback bits, then hands the component to
 * Attach, which stores it and may wake it at once. Lookups compare through ComponentCast and skip
 * components that are no longer alive. Their pointers are borrowed: the object keeps ownership.
 */
#pragma once
// GameObject: a named, layered, tagged node of the scene with a Transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace hideout {

class World;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    GameObject(World* world, std::string name);
    ~GameObject() override;

    World& GetWorld() const { return *world_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    int Layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // The first is the object's own switch; the second also needs every ancestor to be on, and it
    // is the one that decides whether components get their callbacks.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Scene handle this object belongs to (its root's scene).
    int SceneHandle() const;

    // T's constructor runs before the component knows its object, so it must not call GetTransform
    // or GetWorld; such work belongs in Awake.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // Both tags must be set before Attach, which registers the component and may run Awake,
        // where lookups can already ask for its type.
        raw->callbacks_ = OverriddenFrameCallbacks<T>();
        raw->type_ = ComponentTypeOf<T>();
        Attach(std::move(c));
        return raw;
    }

    // Returns the first match in the order of adding, or nullptr. T may be a base class or an
    // interface, and disabled components count.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents<T>(out);
        return out;
    }
    // Into reused storage: `out` is cleared first.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // Searches depth first, this object before its children. Unless inactive objects are included,
    // an inactive one ends the search of its whole branch.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Into reused storage: `out` is cleared first.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    // Starts at this object, not its parent, and does not check whether the objects on the way are
    // active.
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    // May still hold components that are no longer alive, so callers check IsAlive themselves.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    // `parentActive` is the parent's state in the hierarchy, or true for a root.
    void RefreshActive(bool parentActive);
    // Appends without clearing, since the whole recursion fills one vector; the public callers
    // clear it or start empty.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->GetGameObject()->CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    int scene_ = 0;  // meaningful on roots
    // Both start true, so a new root needs no refresh, and Attach wakes its components at once.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
};

}  // namespace hideout
