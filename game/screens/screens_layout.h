#pragma once
// BuildScreens: builds every screen of the game in code on one portrait canvas (1080 x 1920
// reference units) in one bright style, wires each button to its screen's operation, and returns
// the screen components for the game flow to drive.
//
// Buttons carry fixed names so bots and tests press them through the UI system (see
// docs/screens.md). What belongs to the game flow (the start screen's mode and booster buttons,
// the debug panel's level jump) goes through the hooks, which may be set after building.
#include <functional>
#include <memory>

namespace hideout {
class Camera;
class Canvas;
class CharacterPreview;
class DebugView;
class LoadingView;
class LoseView;
class PauseView;
class PlayView;
class RateView;
class SettingView;
class ShopView;
class StartView;
class ToastView;
class TutorialView;
class WinView;
class World;

struct ScreenHooks {
    std::function<void()> OnPlayModeHide;
    std::function<void()> OnPlayModeSeek;
    std::function<void(int)> OnPlayWithBooster;  // 0 speed, 1 invisibility, 2 pass-through walls
    std::function<void()> ReloadLevel;           // debug level jump: end play, clear, load
};

struct ScreenSet {
    Canvas* canvas = nullptr;
    PlayView* play = nullptr;
    StartView* start = nullptr;
    LoadingView* loading = nullptr;
    TutorialView* tutorial = nullptr;
    ToastView* toast = nullptr;
    WinView* win = nullptr;
    LoseView* lose = nullptr;
    ShopView* shop = nullptr;
    CharacterPreview* preview = nullptr;
    SettingView* settings = nullptr;
    RateView* rate = nullptr;
    DebugView* debug = nullptr;
    PauseView* pause = nullptr;
    std::shared_ptr<ScreenHooks> hooks;  // set its callbacks at any time
};

struct ScreensOptions {
    Camera* cameraGameplay = nullptr;  // the play camera (PlayView projects the seeker through it)
    bool buildPreviewModels = true;    // the shop's 3D skin models (off in light tests)
    int sortingOrder = 10;
};

ScreenSet BuildScreens(World& world, const ScreensOptions& options = {});

// Opens the shop: its first activation runs its creation, which opens it.
void OpenShop(ShopView* shop);

}  // namespace hideout
