#pragma once
// SdlInputSystem: pumps SDL events in the Input frame phase and feeds the world: keys, mouse as
// the pointer, touch fingers as touches (the first also as the pointer), the first game
// controller's left stick and buttons, typed text; window focus sends pause/resume, closing
// requests quit, resizes update world.screen, F11 toggles fullscreen.
#include <cstdint>

#include "engine/core/world.h"

struct _SDL_GameController;

namespace hideout {

class Window;

class SdlInputSystem : public WorldSystem {
public:
    explicit SdlInputSystem(Window* window);
    ~SdlInputSystem() override;

    void OnPhase(FramePhase phase, World& world) override;

private:
    void OpenController();
    void UpdateScreenSize(World& world);

    Window* window_;
    _SDL_GameController* controller_ = nullptr;
    int64_t primaryFinger_ = -1;
    bool focused_ = true;
    bool screenKnown_ = false;
};

}  // namespace hideout
