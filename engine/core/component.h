#pragma once
// Component: behaviour attached to a GameObject. The world calls the callbacks below in the
// frame order documented in world.h. A destroyed component gets no callback after OnDestroy.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace hideout {

class GameObject;
class Transform;
class World;
class Collider;

// The per-frame callbacks the world runs passes of; a component is on a pass only while it is
// started, active and enabled, and only if its type overrides the callback.
enum FrameCallback : uint8_t { kFixedUpdateCallback = 1, kUpdateCallback = 2, kLateUpdateCallback = 4 };

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a sequence owned by this component; it runs at once up to its first wait.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    // --- Callbacks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend T* ComponentCast(Component* c);

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;  // of the exact type AddComponent made
    uint64_t order_ = 0;          // registration order, the order of every per-frame pass
    uint8_t callbacks_ = 0;       // the per-frame callbacks the type overrides (FrameCallback bits)
    uint8_t listed_ = 0;          // the per-frame passes it is on now (same bits)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    std::vector<uint64_t> sequences_;
};

// `c` as a T, or nullptr when it is none: what dynamic_cast<T*>(c) gives, read from the type tags
// once the pair of types has been asked about.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const ComponentType* type = c->type_;
        const int query = ComponentQueryIndex<T>();
        if (!type || query >= ComponentType::kMaxQueries) return dynamic_cast<T*>(c);
        uint8_t& answer = type->answers[query];
        if (answer == ComponentType::kUnknown)
            answer = dynamic_cast<T*>(c) ? ComponentType::kIs : ComponentType::kIsNot;
        if (answer == ComponentType::kIsNot) return nullptr;
        if constexpr (requires { static_cast<T*>(c); })
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);  // an interface beside Component: a cross-cast
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

// Which per-frame callbacks T overrides, known when the component is added. A callback counts as
// overridden unless T inherits Component's own, seen through the type of `&T::Callback`: a member
// T or a base between declares is a member of that class. Anything the test cannot see through
// (a private override, an overload set) counts as overridden, which only costs a visit.
template <class T>
constexpr uint8_t OverriddenFrameCallbacks() {
    uint8_t bits = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        bits |= kFixedUpdateCallback;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        bits |= kUpdateCallback;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        bits |= kLateUpdateCallback;
    return bits;
}

}  // namespace hideout
