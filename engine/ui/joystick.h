#pragma once
// Joystick: the on-screen stick. While a pointer drags it, the value is the knob's offset from the
// centre in canvas units, limited to `radius` and multiplied by `scale` (so full deflection reads
// radius x scale; the defaults give -1..1). With no pointer on it, WASD / arrow keys and the
// gamepad stick feed the same value at full deflection and count as touched.
//
// The joystick's own rect is its touch area: give the object a Graphic that catches presses (an
// Image with a transparent colour works). `background` is the ring, `handle` the knob, a child of
// the background kept centred by anchors.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

namespace hideout {

class Joystick : public Component, public PointerHandler {
public:
    enum class Mode {
        Fixed,     // the ring stays where the layout put it
        Floating,  // the ring jumps to the press and stays there after release
        Dynamic    // the ring appears at the press and hides on release
    };

    Mode mode = Mode::Fixed;
    float radius = 100.0f;  // knob travel, canvas units
    float scale = 0.01f;    // value per canvas unit of knob offset
    float deadZone = 0.0f;  // fraction of the radius below which the value reads 0
    bool keyboardInput = true;
    bool gamepadInput = true;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    vec2 Direction() const { return value_; }
    // A pointer holds the joystick, or a key or the gamepad stick pushes it this frame.
    bool IsTouched() const { return touched_; }
    bool IsDraggedByPointer() const { return pointerId_ != kNoPointer; }

    // Keys and gamepad, called by the UI system in the events phase after pointers are routed,
    // so scripts read this frame's value in Update.
    void ReadDevices(const class Input& input);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    static constexpr int kNoPointer = -1000;
    void SetFromPointer(vec2 pixel);
    void SetKnob(vec2 offset);
    void Release();
    vec2 centrePixel_{0};
    vec2 value_{0};
    vec2 restPosition_{0};
    int pointerId_ = kNoPointer;
    bool touched_ = false;
};

}  // namespace hideout
