#pragma once
// GameStartBehaviour: starts the alternative game. It sits on the start scene's start object next
// to the GameView. On its first frame it makes the timer and the root context, registers the
// shared objects (the state manager, the injector, every component of its object, the timer),
// fills their dependencies and enters the initialize state; from then on it drives the timer:
// TICK and ONE_SECOND_TICK in its Update, POST_TICK in its LateUpdate. It owns the root context,
// so when it goes, everything the game made goes with it.
#include <memory>

#include "engine/core/component.h"

namespace hideout::alt {

class Context;
class GameStateManager;
class Timer;

class GameStartBehaviour : public Component {
public:
    // The root context; empty until start-up has run.
    const std::shared_ptr<Context>& GetContext() const { return context_; }
    void SetContext(std::shared_ptr<Context> context) { context_ = std::move(context); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Timer> _timer;
    std::shared_ptr<Context> context_;
};

}  // namespace hideout::alt
