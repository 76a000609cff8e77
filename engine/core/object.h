#pragma once
// Object is the base of everything the world owns (game objects and components). Ref<T> is the
// weak handle the rest of the code keeps: it reads as empty from the moment Destroy is called,
// while the memory itself is freed at the end of the frame.
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace hideout {

class Object;

// Shared between an object and every handle to it. Outlives the object.
struct ObjectControl {
    Object* object = nullptr;
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment the object is destroyed.
    bool IsAlive() const { return control_->alive; }
    uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<ObjectControl>& Control() const { return control_; }

protected:
    void MarkDead() { control_->alive = false; }

private:
    std::shared_ptr<ObjectControl> control_;
    uint64_t id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : control_(p ? p->Control() : nullptr), ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : control_(other.ControlBlock()), ptr_(other.Raw()) {}

    // The object, or nullptr once it has been destroyed.
    T* Get() const { return (control_ && control_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        control_.reset();
        ptr_ = nullptr;
    }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    // Unchecked access for handle conversions only.
    const std::shared_ptr<ObjectControl>& ControlBlock() const { return control_; }
    T* Raw() const { return ptr_; }

private:
    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

}  // namespace hideout
