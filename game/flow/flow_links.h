#pragma once
// Small helpers the flow uses to reach into other components' fields without caring whether a
// field is a raw pointer or a Ref, or whether a callback list is a listener list (OneListener,
// keyed callbacks) or an engine Event (tokens).
#include <cstdint>
#include <utility>

#include "engine/core/object.h"

namespace hideout::flow_links {

template <class T>
T* Ptr(T* p) {
    return p;
}
template <class T>
T* Ptr(const Ref<T>& r) {
    return r.Get();
}

// Subscribes `handler` under `key` (the subscriber). Returns a token for Detach (0 for listener
// lists, which find the handler again by its key).
template <class List, class Handler>
uint64_t Attach(List& list, const void* key, Handler&& handler) {
    if constexpr (requires { typename List::CallbackType; }) {
        list.Add(typename List::CallbackType(key, std::forward<Handler>(handler)));
        return 0;
    } else {
        return uint64_t(list.Subscribe(std::forward<Handler>(handler)));
    }
}

template <class List>
void Detach(List& list, const void* key, uint64_t token) {
    if constexpr (requires { typename List::CallbackType; }) {
        list.Remove(typename List::CallbackType(key, [](auto&&...) {}));
    } else {
        list.Unsubscribe(token);
    }
}

}  // namespace hideout::flow_links
