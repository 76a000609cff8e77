#pragma once
// Mediators bind one view component to a piece of game logic for a while: Mediate(view) stores
// the view and calls Show (subscribe, prepare the view), Unmediate calls Hide (undo all of it)
// and lets the view go. Show and Hide run exactly once per activation. Mediator is the common
// base, so mediators of different view types can be kept in one list.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout::alt {

class Mediator {
public:
    virtual ~Mediator() = default;
    virtual void Unmediate() = 0;
};

template <class T>
class ViewMediator : public Mediator {
    static_assert(std::is_base_of_v<Component, T>, "a mediator's view is a component");

public:
    void Mediate(T* view) {
        if (active_) Unmediate();
        _view = Ref<T>(view);
        active_ = true;
        Show();
    }
    void Unmediate() override {
        if (!active_) return;
        active_ = false;
        Hide();
        _view.Reset();
    }
    bool IsActive() const { return active_; }

protected:
    virtual void Show() = 0;
    virtual void Hide() = 0;

    // The view while mediated; reads empty once the view is destroyed.
    Ref<T> _view;

private:
    bool active_ = false;
};

}  // namespace hideout::alt
