#pragma once
// The input state of the current frame: keys, the primary pointer, touches, a gamepad stick and
// typed text. The platform layer fills it from real devices; tests and input scripts inject into
// it through the same calls. Positions are window pixels, origin top-left, y down.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hideout {

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    GamepadA,
    GamepadB,
    GamepadX,
    GamepadY,
    GamepadStart,
    GamepadBack,
    Count
};

// "A", "Space", "Escape", "F1", "Left", "GamepadA"...; Key::None for an unknown name.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Called by the world at the start of every frame: "this frame" sets are cleared.
    void BeginFrame();

    bool GetKeyDown(Key k) const { return down_[size_t(k)]; }
    bool GetKey(Key k) const { return held_[size_t(k)]; }
    bool GetKeyUp(Key k) const { return up_[size_t(k)]; }
    bool AnyKeyDown() const;

    // Primary pointer (mouse or first touch).
    vec2 PointerPosition() const { return pointer_; }
    bool PointerDown() const { return pointerDown_; }  // went down this frame
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerUp() const { return pointerUp_; }  // went up this frame
    const std::vector<Touch>& Touches() const { return touches_; }

    // Gamepad left stick, each axis in -1..1, y up.
    vec2 GamepadStick() const { return stick_; }
    bool GamepadConnected() const { return gamepad_; }
    const std::string& TextThisFrame() const { return text_; }

    // --- Feeding (platform layer, tests, scripts) ---
    void SetKey(Key k, bool pressed);
    void SetPointer(vec2 position, bool pressed);
    void MovePointer(vec2 position) { SetPointer(position, pointerHeld_); }
    void SetTouch(int id, vec2 position, bool down);
    void SetGamepadStick(vec2 stick, bool connected = true) {
        stick_ = stick;
        gamepad_ = connected;
    }
    void AddText(std::string_view text) { text_ += text; }
    void ReleaseAll();

private:
    static constexpr size_t kKeys = size_t(Key::Count);
    bool down_[kKeys] = {};
    bool held_[kKeys] = {};
    bool up_[kKeys] = {};
    vec2 pointer_{0.0f};
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    std::vector<Touch> touches_;
    vec2 stick_{0.0f};
    bool gamepad_ = false;
    std::string text_;
};

// Size of the drawable area in pixels (the window, or the headless virtual screen).
struct Screen {
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
};

}  // namespace hideout
