#pragma once
// How a class declares the dependency fields an Injector fills (its "marked" fields).
//
// Each class that wants dependencies lists its own fields in a static member function
// InjectFields(), and chains the list of its base class with Inherit<Base>():
//
//   class GameLoadState : public GameState {
//   public:
//       static constexpr auto InjectFields() {
//           return injection::Fields<GameLoadState>()
//               .Private<&GameLoadState::_config, &GameLoadState::_context, &GameLoadState::_gameStateManager>();
//       }
//   private:
//       std::shared_ptr<GameConfig> _config;
//       std::weak_ptr<Context> _context;
//       std::weak_ptr<GameStateManager> _gameStateManager;
//   };
//
//   class GamePlayHideState : public BaseGamePlayState {
//   public:
//       static constexpr auto InjectFields() { return
//       injection::Fields<GamePlayHideState>().Inherit<BaseGamePlayState>(); }
//   };
//
// The rule of which fields count: a class's own non-public fields, listed as Private<...> or
// Protected<...>, and the Protected fields of its bases, which reach it only through Inherit.
// A base's Private fields never do: Inherit drops them. The rule is checked at compile time:
//  - a listed member must be declared by the class itself (naming an inherited one fails; it
//    comes through Inherit), and a base's private member cannot be named at all;
//  - a class whose base has a list must declare its own (an inherited InjectFields would hand
//    it the base's private fields): Injector::Inject refuses to compile otherwise;
//  - a field must be std::shared_ptr<T> (the holder shares the object), std::weak_ptr<T> (a
//    back edge: it does not keep the object alive) or Ref<T> (an engine component, by handle), and
//    a Context is only ever held weakly.
// Public fields cannot be listed as dependencies in the sense of this rule: keep them unlisted.
#include <memory>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout::alt {

class Context;
class Injector;

namespace injection {

enum class Access { Private, Protected };

// The class and the value type of a pointer to a data member.
template <class M>
struct MemberTraits;
template <class C, class V>
struct MemberTraits<V C::*> {
    using Class = C;
    using Value = V;
};

// What a field of type V holds and how it is filled.
template <class V>
struct FieldKind {
    static constexpr bool kValid = false;
};
template <class T>
struct FieldKind<std::shared_ptr<T>> {
    static constexpr bool kValid = !std::is_same_v<std::remove_cv_t<T>, Context>;
    using Target = T;
};
template <class T>
struct FieldKind<std::weak_ptr<T>> {
    static constexpr bool kValid = true;
    using Target = T;
};
template <class T>
struct FieldKind<Ref<T>> {
    static constexpr bool kValid = std::is_base_of_v<Component, T>;
    using Target = T;
};

template <auto Member, Access A>
struct Field {
    using Traits = MemberTraits<decltype(Member)>;
    static constexpr auto kMember = Member;
    static constexpr Access kAccess = A;
};

// A member pointer that class C may list as its own field.
template <class C, auto Member>
concept OwnField = std::is_member_object_pointer_v<decltype(Member)> &&
    std::is_same_v<typename MemberTraits<decltype(Member)>::Class, C> &&
    FieldKind<typename MemberTraits<decltype(Member)>::Value>::kValid;

template <class C, class... Fs>
struct FieldList;

// The Protected fields of a list, re-labelled for the inheriting class (they stay Protected, so
// they reach grandchildren too).
template <class C, class List, class... Kept>
struct ProtectedOf;
template <class C, class Base, class... Kept>
struct ProtectedOf<C, FieldList<Base>, Kept...> {
    using Type = FieldList<C, Kept...>;
};
template <class C, class Base, class F, class... Rest, class... Kept>
struct ProtectedOf<C, FieldList<Base, F, Rest...>, Kept...> {
    using Type = std::conditional_t<F::kAccess == Access::Protected,
                                    typename ProtectedOf<C, FieldList<Base, Rest...>, Kept..., F>::Type,
                                    typename ProtectedOf<C, FieldList<Base, Rest...>, Kept...>::Type>;
};

template <class C, class... Fs>
struct FieldList {
    using Class = C;
    static constexpr size_t kCount = sizeof...(Fs);

    template <auto... Members>
    requires(OwnField<C, Members>&&...) constexpr auto Private() const {
        return FieldList<C, Fs..., Field<Members, Access::Private>...>{};
    }
    template <auto... Members>
    requires(OwnField<C, Members>&&...) constexpr auto Protected() const {
        return FieldList<C, Fs..., Field<Members, Access::Protected>...>{};
    }
    // Adds the Protected fields of Base's own list (which holds its bases' Protected ones too).
    template <class Base>
    requires(std::is_base_of_v<Base, C> && !std::is_same_v<Base, C>) constexpr auto Inherit() const {
        using BaseList = decltype(Base::InjectFields());
        static_assert(std::is_same_v<typename BaseList::Class, Base>,
                      "the base must declare its own InjectFields() to be inherited from");
        return Append(typename ProtectedOf<C, BaseList>::Type{});
    }

private:
    template <class... More>
    static constexpr auto Append(FieldList<C, More...>) {
        return FieldList<C, Fs..., More...>{};
    }
};

// The start of a class's list.
template <class C>
constexpr FieldList<C> Fields() {
    return {};
}

// True when T (or a base) declares InjectFields().
template <class T>
concept HasFields = requires {
    T::InjectFields();
};

// The list T declared for itself; an empty list for a class without dependencies.
template <class T>
constexpr auto FieldsOf() {
    if constexpr (HasFields<T>) {
        using List = decltype(T::InjectFields());
        static_assert(std::is_same_v<typename List::Class, T>,
                      "this class inherits InjectFields() from a base: declare its own, chaining "
                      "Inherit<Base>(), so it gets the base's protected fields and not its private ones");
        return List{};
    } else {
        return FieldList<T>{};
    }
}

// Type-erased injection of a T, for registries that only keep a void pointer (defined in injector.h).
template <class T>
void InjectInto(Injector& injector, void* object);

}  // namespace injection
}  // namespace hideout::alt
