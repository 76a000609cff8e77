#pragma once
// Context: the registry of a game's shared objects, one object per exact run-time type.
//
// Ownership: a context owns (shares) the plain objects installed into it with Install; engine
// components are registered by handle (Ref) and read empty once destroyed; a context refers to
// itself weakly, so it never keeps itself alive. A child context starts as a snapshot of its
// parent's registrations that does not own them (the parent does), then registers itself in place
// of the parent: what either registers later stays its own.
//
// Get of a type that is not registered logs the miss and gives nothing (an empty pointer);
// callers cope with that.
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/alternative/core/inject.h"

namespace hideout::alt {

class Context : public std::enable_shared_from_this<Context> {
public:
    // A root context (room for 100 registrations), registered in itself under Context.
    static std::shared_ptr<Context> Create();
    // A child: a snapshot of `parent`'s registrations as they stand now, then itself under Context.
    static std::shared_ptr<Context> Create(const std::shared_ptr<Context>& parent);

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Registers (and shares ownership of) each object under its exact run-time type, in order,
    // replacing an earlier registration of that type in its place. An absent object is logged
    // and skipped.
    template <class... T>
    void Install(const std::shared_ptr<T>&... objects) {
        (InstallOne(objects, true), ...);
    }
    // Registers each object as Install does, without sharing its ownership: the registration
    // reads empty once the object is gone. For an object that registers itself in a context it
    // owns (a controller in its own child context), which would otherwise keep itself alive.
    template <class... T>
    void InstallWeak(const std::shared_ptr<T>&... objects) {
        (InstallOne(objects, false), ...);
    }
    // Registers an engine component (a view) by handle under its exact run-time type. With its
    // own type known (T), its marked fields are filled by ApplyInstall too.
    template <class T>
    requires std::is_base_of_v<Component, T>
    void InstallComponent(T* component) {
        if (!component) {
            Report("Install: a component to register is missing; skipped");
            return;
        }
        Entry e(typeid(*component));
        e.component = Ref<Component>(component);
        e.address = dynamic_cast<void*>(component);
        if (typeid(*component) == typeid(T)) e.inject = &injection::InjectInto<T>;
        Put(std::move(e));
    }
    // Fills the marked fields of every registered object (this context and the injector
    // included) from the Injector registered here, in registration order.
    void ApplyInstall();
    // Removes the registrations of these objects' exact run-time types; unregistered types are
    // skipped.
    template <class... T>
    void Uninstall(const std::shared_ptr<T>&... objects) {
        (UninstallOne(objects.get()), ...);
    }
    void UninstallComponent(const Component* component);

    // The object registered under exactly T: a std::shared_ptr<T> for plain objects, a T* for
    // components; empty (logged) when nothing of that type is registered or it is gone.
    template <class T>
    auto Get() const {
        if constexpr (std::is_base_of_v<Component, T>) {
            const Entry* e = Find(typeid(T), true);
            Component* c = e ? e->component.Get() : nullptr;
            return c ? static_cast<T*>(static_cast<Component*>(c)) : static_cast<T*>(nullptr);
        } else {
            const Entry* e = Find(typeid(T), true);
            if (!e) return std::shared_ptr<T>();
            std::shared_ptr<void> p = e->weak.lock();
            if (!p) {
                Report(std::string("Get: the ") + Name(typeid(T)) + " registered here is gone");
                return std::shared_ptr<T>();
            }
            return std::shared_ptr<T>(p, static_cast<T*>(e->address));
        }
    }
    // The same as a weak reference (plain objects only).
    template <class T>
    std::weak_ptr<T> GetWeak() const {
        static_assert(!std::is_base_of_v<Component, T>, "components are held by Ref; use Get");
        return Get<T>();
    }
    // The object registered under exactly `type` (its address), or nullptr (logged).
    void* Get(std::type_index type) const;
    bool Contains(std::type_index type) const { return Find(type, false) != nullptr; }
    // Registered types in registration order.
    std::vector<std::type_index> Types() const;
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        explicit Entry(std::type_index t) : type(t) {}
        std::type_index type;
        std::shared_ptr<void> owned;                 // set when this context shares ownership
        std::weak_ptr<void> weak;                    // plain objects
        Ref<Component> component;                    // components
        void* address = nullptr;                     // the object as its exact type
        void (*inject)(Injector&, void*) = nullptr;  // fills its marked fields; null: none known
    };

    Context() { entries_.reserve(100); }
    template <class T>
    void InstallOne(const std::shared_ptr<T>& object, bool owned) {
        if (!object) {
            Report("Install: an object to register is missing; skipped");
            return;
        }
        void* address;
        if constexpr (std::is_polymorphic_v<T>)
            address = dynamic_cast<void*>(object.get());
        else
            address = object.get();
        Entry e(typeid(*object));
        if (owned) e.owned = std::shared_ptr<void>(object, address);
        e.weak = std::shared_ptr<void>(object, address);
        e.address = address;
        if (typeid(*object) == typeid(T)) e.inject = &injection::InjectInto<T>;
        Put(std::move(e));
    }
    template <class T>
    void UninstallOne(const T* object) {
        if (object) Remove(typeid(*object));
    }
    void Put(Entry entry);
    void Remove(std::type_index type);
    const Entry* Find(std::type_index type, bool logMiss) const;
    void RegisterSelf();
    static void Report(const std::string& message);
    static std::string Name(std::type_index type);

    std::vector<Entry> entries_;
};

}  // namespace hideout::alt

// Context::Install takes the address of injection::InjectInto<T>, which the injector defines.
#include "game/alternative/core/injector.h"
