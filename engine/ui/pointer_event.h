#pragma once
// Pointer events delivered by the UI system. A component that wants presses implements
// PointerHandler; the system finds it on the top-most raycast target under the pointer or on the
// nearest ancestor of it that has one (so a label or icon inside a button presses the button).
#include "engine/core/math.h"

namespace hideout {

class GameObject;

struct PointerEvent {
    int pointerId = -1;  // -1 = mouse, otherwise the touch id
    vec2 position{0};    // window pixels, origin top-left, y down
    vec2 pressPosition{0};
    vec2 delta{0};                      // since the previous event of this pointer
    GameObject* pressTarget = nullptr;  // the handler object that got the press
    bool eligibleForClick = true;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) {}
    // Every frame the press is held and the pointer moved (delivered to the pressed handler).
    virtual void OnDrag(const PointerEvent& e) {}
    // Release, delivered to the handler that got the press, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEvent& e) {}
    // Release over the same handler that got the press.
    virtual void OnPointerClick(const PointerEvent& e) {}
    virtual void OnPointerEnter(const PointerEvent& e) {}
    virtual void OnPointerExit(const PointerEvent& e) {}
};

}  // namespace hideout
