#pragma once
// Listeners<Args...>: the add-and-remove side of a listener list (game/util/one_listener.h), handed
// out by the object that raises the list (a timer's TICK, a state manager's CHANGE_STATE), so a
// listener can subscribe and unsubscribe but never raise it.
//
//   timer.TICK().Add(Callback<>::Member(this, &PlayerLiveState::OnTick));
//   timer.TICK().Remove(Callback<>::Member(this, &PlayerLiveState::OnTick));
#include "game/util/one_listener.h"

namespace hideout::alt {

template <class... Args>
class Listeners {
public:
    using CallbackType = Callback<Args...>;

    explicit Listeners(OneListener<Args...>& list) : list_(&list) {}

    // Returns the callback, so a lambda's identity can be kept for Remove.
    CallbackType Add(CallbackType callback) { return list_->Add(std::move(callback)); }
    void Remove(const CallbackType& callback) { list_->Remove(callback); }
    bool Contains(const CallbackType& callback) const { return list_->Contains(callback); }
    int Count() const { return list_->Count(); }

private:
    OneListener<Args...>* list_;
};

}  // namespace hideout::alt
