#include "game/alternative/states/game_start_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/alternative/core/context.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/states/game_initialize_state.h"
#include "game/alternative/states/game_state.h"
#include "game/alternative/units/game_manager.h"

namespace hideout::alt {

void GameStartBehaviour::Start() {
    World& world = GetWorld();
    _timer = std::make_shared<Timer>(world.GetClock());
    // 60 frames a second. The window never waits for the display (no vertical sync) and the frame
    // loop goes on while the window is in the background, as this game wants.
    world.time.targetFrameRate = 60;

    auto context = Context::Create();
    auto stateManager = std::make_shared<GameStateManager>();
    context->Install(std::make_shared<GameManager>(), stateManager, std::make_shared<Injector>(context));
    for (const auto& component : GetGameObject()->Components())
        if (component->IsAlive()) context->InstallComponent(component.get());
    context->Install(_timer);
    context->ApplyInstall();
    stateManager->SwitchToState<GameInitializeState>();
    SetContext(std::move(context));
}

void GameStartBehaviour::Update() {
    if (_timer) _timer->Update();
}

void GameStartBehaviour::LateUpdate() {
    if (_timer) _timer->LateUpdate();
}

void GameStartBehaviour::OnDestroy() {
    // Leaving the current state takes its listeners and subscriptions off first, then the level
    // play's controllers go.
    if (context_) {
        if (auto manager = context_->Get<GameStateManager>()) manager->Dispose();
        if (auto units = context_->Get<GameManager>()) units->Dispose();
    }
    context_.reset();
    _timer.reset();
}

}  // namespace hideout::alt
