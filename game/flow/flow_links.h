#pragma once
// Small helpers the flow uses to reach into other components' fields without caring whether a
// field is a raw pointer or a Ref, or whether a callback list subscribes with Subscribe or Add.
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

// Subscribes `handler` to a callback list; returns its token (0 when the list gives none).
template <class List, class Handler>
uint64_t Attach(List& list, Handler&& handler) {
    if constexpr (requires { list.Subscribe(std::forward<Handler>(handler)); }) {
        if constexpr (requires { uint64_t(list.Subscribe(std::forward<Handler>(handler))); })
            return uint64_t(list.Subscribe(std::forward<Handler>(handler)));
        else
            list.Subscribe(std::forward<Handler>(handler));
    } else if constexpr (requires { uint64_t(list.Add(std::forward<Handler>(handler))); }) {
        return uint64_t(list.Add(std::forward<Handler>(handler)));
    } else {
        list.Add(std::forward<Handler>(handler));
    }
    return 0;
}

template <class List>
void Detach(List& list, uint64_t token) {
    if constexpr (requires { list.Unsubscribe(token); })
        list.Unsubscribe(token);
    else if constexpr (requires { list.Remove(token); })
        list.Remove(token);
}

}  // namespace hideout::flow_links
