#pragma once
// Component type tags: what GetComponent<T>, FindObjectsOfType<T> and the engine's own lookups use
// instead of a dynamic_cast per component. Every component carries the record of its exact type
// (AddComponent sets it). Whether that type is a T is asked of dynamic_cast once per pair of types
// and remembered in the record, so a lookup after the first is a table read. T may be any class,
// a component base or an interface such as PointerHandler.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace hideout {

class Component;

// The record of one concrete component type.
struct ComponentType {
    // Query types past this many are answered by dynamic_cast every time (still correct).
    static constexpr int kMaxQueries = 512;
    enum : uint8_t { kUnknown = 0, kIs = 1, kIsNot = 2 };
    mutable uint8_t answers[kMaxQueries] = {};
};

namespace detail {
int NextComponentQueryIndex();
}

// A small number per type that lookups ask about, handed out on first use.
template <class T>
int ComponentQueryIndex() {
    static const int index = detail::NextComponentQueryIndex();
    return index;
}

template <class T>
const ComponentType* ComponentTypeOf() {
    static const ComponentType type;
    return &type;
}

}  // namespace hideout
