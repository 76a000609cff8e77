#pragma once
// Injector: fills an object's marked dependency fields (see inject.h) from a context, each with
// the object registered there under exactly the field's type. A type that is not registered
// leaves the field empty (the context logs it). Each injector caches, per exact class, the table
// of that class's fields the first time it injects one.
//
// The injector refers to its context weakly: contexts own their injectors, never the reverse.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "game/alternative/core/context.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/log.h"
#include "game/util/type_name.h"

namespace hideout::alt {

class Injector {
public:
    explicit Injector(const std::shared_ptr<Context>& context) : _context(context) { _fieldsMap.reserve(100); }

    // Fills the marked fields of `value` (nothing when it is absent). T must be the object's exact
    // class: a derived object given as its base is logged and left alone, because only its own
    // class knows its fields.
    template <class T>
    void Inject(T* value) {
        if (!value) return;
        if constexpr (std::is_polymorphic_v<T>)
            if (typeid(*value) != typeid(T)) {
                Log::Error(Str("Injector: an object of another class was given as ", TypeName<T>(),
                               "; its fields are left alone"));
                return;
            }
        const Table& table = TableFor<T>();
        if (table.count == 0) return;
        std::shared_ptr<Context> context = _context.lock();
        if (!context) {
            Log::Error("Injector: its context is gone; nothing is filled");
            return;
        }
        for (size_t i = 0; i < table.count; ++i) table.setters[i](*context, value);
    }
    template <class T>
    void Inject(const std::shared_ptr<T>& value) {
        Inject(value.get());
    }

    std::shared_ptr<Context> GetContext() const { return _context.lock(); }
    // Classes whose field tables this injector has cached.
    size_t CachedClassCount() const { return _fieldsMap.size(); }

    static constexpr auto InjectFields() { return injection::Fields<Injector>(); }

private:
    using Setter = void (*)(const Context&, void*);
    struct Table {
        const Setter* setters;
        size_t count;
    };

    template <class T, class F>
    static void SetField(const Context& context, void* object) {
        using Value = typename F::Traits::Value;
        using Target = typename injection::FieldKind<Value>::Target;
        Value& field = static_cast<T*>(object)->*(F::kMember);
        if constexpr (std::is_same_v<Value, Ref<Target>>)
            field = Ref<Target>(context.Get<Target>());
        else
            field = context.Get<Target>();
    }

    template <class T, class... Fs>
    static Table MakeTable(injection::FieldList<T, Fs...>) {
        if constexpr (sizeof...(Fs) == 0) {
            return Table{nullptr, 0};
        } else {
            static constexpr Setter kSetters[] = {&SetField<T, Fs>...};
            return Table{kSetters, sizeof...(Fs)};
        }
    }

    template <class T>
    const Table& TableFor() {
        auto [it, added] = _fieldsMap.try_emplace(std::type_index(typeid(T)));
        if (added) it->second = MakeTable(injection::FieldsOf<T>());
        return it->second;
    }

    std::unordered_map<std::type_index, Table> _fieldsMap;
    std::weak_ptr<Context> _context;
};

namespace injection {
template <class T>
void InjectInto(Injector& injector, void* object) {
    injector.Inject(static_cast<T*>(object));
}
}  // namespace injection

// An object's own context: a child of `parent` (a snapshot of its registrations) holding `owner`,
// which owns the child (so the child refers to it weakly), and a new Injector over the child.
struct OwnedContext {
    std::shared_ptr<Context> context;
    std::shared_ptr<Injector> injector;
};
template <class T>
OwnedContext CreateOwnedContext(const std::shared_ptr<Context>& parent, const std::shared_ptr<T>& owner) {
    OwnedContext own;
    own.context = Context::Create(parent);
    own.injector = std::make_shared<Injector>(own.context);
    own.context->InstallWeak(owner);
    own.context->Install(own.injector);
    return own;
}

}  // namespace hideout::alt
