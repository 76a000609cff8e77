/*
 * Turns SDL events and controller state into world input in each Input phase. The loop drains the
 * event queue, translating keys, buttons and positions into the engine's codes and drawable
 * pixels; the stick is polled afterwards. focused_ makes pause and resume alternate although
 * several kinds of event can report the same change, and controller_ holds at most one open
 * device, replaced after it is unplugged.
 */
#include "engine/platform/sdl_input.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/window.h"

namespace hideout {
namespace {

// SDL's codes for letters, digits and F1 to F12 are consecutive, so an offset maps them. This
// needs Key to list the same runs unbroken and in the same order. Unmapped keys give None, which
// the callers drop.
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + int(k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + int(k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + int(k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        default:
            return Key::None;
    }
}

// The d-pad shares the arrow keys' codes, so a d-pad press reaches the world as the same Key as an
// arrow press.
Key MapButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::GamepadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::GamepadY;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::GamepadStart;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::GamepadBack;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

float StickAxis(Sint16 raw) {
    // Raw values run from -32768 to 32767, so the lowest would come out just under -1 without the
    // max.
    const float v = std::max(-1.0f, float(raw) / 32767.0f);
    constexpr float kDeadZone = 0.15f;  // worn sticks rest a little off centre
    if (std::abs(v) < kDeadZone) return 0.0f;
    // Rescales what lies beyond the dead zone so that movement starts from 0 without a jump: 0.575
    // gives (0.575 - 0.15) / 0.85 = 0.5, and 1 still gives 1.
    return (v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone);
}

}  // namespace

// The window is borrowed, not owned, and may be null; it has to stay alive for as long as phases
// run.
SdlInputSystem::SdlInputSystem(Window* window) : window_(window) { OpenController(); }

SdlInputSystem::~SdlInputSystem() {
    if (controller_) SDL_GameControllerClose(controller_);
}

void SdlInputSystem::OpenController() {
    // This also runs for each device that is added, so a second controller does not displace the
    // one in use.
    if (controller_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) {
            controller_ = SDL_GameControllerOpen(i);
            // A device that fails to open is passed over and the next one is tried.
            if (controller_) {
                Log::Info(Str("Game controller: ", SDL_GameControllerName(controller_)));
                return;
            }
        }
}

void SdlInputSystem::UpdateScreenSize(World& world) {
    if (!window_ || !window_->IsOpen()) return;
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    // Sizes that are not positive are ignored, so world.screen keeps its last values.
    if (w > 0 && h > 0) {
        world.screen.width = w;
        world.screen.height = h;
    }
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_->Handle());
    // If the display or its density cannot be determined, the dpi already in world.screen stands.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
        world.screen.dpi = ddpi;
}

void SdlInputSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Input) return;
    Input& input = world.input;
    // The first Input phase reads the size itself rather than wait for a resize event, so
    // positions are scaled correctly from the start.
    if (!screenKnown_) {
        screenKnown_ = true;
        UpdateScreenSize(world);
    }
    // Window coordinates to drawable pixels (they differ on high-density screens).
    float scaleX = 1.0f, scaleY = 1.0f;
    // A window 400 units wide drawn at 800 pixels gives scaleX 2, so a mouse at x 100 lands on
    // pixel 200. Without an open window the factors stay 1.
    if (window_ && window_->IsOpen()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_->Handle(), &ww, &wh);
        if (ww > 0 && wh > 0) {
            scaleX = float(world.screen.width) / float(ww);
            scaleY = float(world.screen.height) / float(wh);
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                world.RequestQuit();
                break;
            // Phones send these instead of focus changes when the app goes to the background.
            case SDL_APP_WILLENTERBACKGROUND:
                // Releases made while the app is away may never arrive, so held input is dropped
                // before the pause is sent.
                if (focused_) {
                    focused_ = false;
                    input.ReleaseAll();
                    world.SendApplicationPause(true);
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (!focused_) {
                    focused_ = true;
                    world.SendApplicationPause(false);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        world.RequestQuit();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Shares focused_ with the background events above, so a platform that
                        // sends both causes one pause.
                        if (focused_) {
                            focused_ = false;
                            input.ReleaseAll();
                            world.SendApplicationPause(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!focused_) {
                            focused_ = true;
                            world.SendApplicationPause(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateScreenSize(world);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // A held key repeats its down event, which would also toggle fullscreen over and
                // over for F11.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11 && window_) window_->ToggleFullscreen();
                if (Key k = MapKey(e.key.keysym.sym); k != Key::None) input.SetKey(k, true);
                break;
            case SDL_KEYUP:
                if (Key k = MapKey(e.key.keysym.sym); k != Key::None) input.SetKey(k, false);
                break;
            case SDL_TEXTINPUT:
                // SDL delivers finished UTF-8 text here, with layout and shift already applied,
                // separately from the key codes.
                input.AddText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
                input.MovePointer(vec2(float(e.motion.x) * scaleX, float(e.motion.y) * scaleY));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Only the left button acts as the pointer.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                input.SetPointer(vec2(float(e.button.x) * scaleX, float(e.button.y) * scaleY),
                                 e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come normalised to 0..1, so they scale by the screen size and
                // not by scaleX: 0.5 on a screen 1080 wide is 540.
                const vec2 p(e.tfinger.x * float(world.screen.width), e.tfinger.y * float(world.screen.height));
                const bool down = e.type != SDL_FINGERUP;
                // Only a new touch can claim the free slot (-1). A second finger that is still
                // down when the first lifts stays a secondary touch.
                if (e.type == SDL_FINGERDOWN && primaryFinger_ < 0) primaryFinger_ = int64_t(e.tfinger.fingerId);
                // Worked out before the id is cleared below, so the lift itself still goes out as
                // touch 0. Other fingers are numbered from 1 up, which keeps an SDL finger id of 0
                // apart from the primary.
                const bool primary = primaryFinger_ == int64_t(e.tfinger.fingerId);
                // The first finger down is touch 0, which also drives the pointer.
                input.SetTouch(primary ? 0 : int(e.tfinger.fingerId & 0x7fffffff) + 1, p, down);
                if (primary && !down) primaryFinger_ = -1;
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                OpenController();
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // The event may concern some other device, so the open one is asked whether it is
                // still attached.
                if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                    // Polling stops while controller_ is null, so the last tilt has to be
                    // cancelled here. Another connected controller may then take over.
                    input.SetGamepadStick(vec2(0.0f), false);
                    OpenController();
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (Key k = MapButton(e.cbutton.button); k != Key::None)
                    input.SetKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
    }
    // SDL refreshes axis state as it pumps events, so reading after the loop gives the newest
    // position. It is sent as active even when the stick rests at the centre.
    if (controller_) {
        const float x = StickAxis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
        const float y = StickAxis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
        input.SetGamepadStick(vec2(x, -y), true);  // SDL's y grows downwards
    }
}

}  // namespace hideout
