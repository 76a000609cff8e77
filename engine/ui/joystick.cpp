/*
 * Turns a pointer drag, keys or a gamepad stick into one knob offset, from which SetKnob sets both
 * the handle and the value. The first pointer to press owns the stick until it lifts or the
 * component is disabled; other pointers are ignored and device input waits. Releasing recentres
 * the knob and zeroes the value.
 */
#include "engine/ui/joystick.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace hideout {

void Joystick::Start() {
    if (RectTransform* bg = background.Get()) {
        restPosition_ = bg->anchoredPosition;
        if (mode == Mode::Dynamic) bg->GetGameObject()->SetActive(false);
    }
}

void Joystick::OnEnable() { UiSystem::Get(GetWorld()).AddJoystick(this); }

void Joystick::OnDisable() {
    Release();
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveJoystick(this);
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (!IsActiveAndEnabled() || pointerId_ != kNoPointer) return;
    pointerId_ = e.pointerId;
    touched_ = true;
    RectTransform* bg = background.Get();
    if (bg && mode != Mode::Fixed) {
        bg->GetGameObject()->SetActive(true);
        bg->SetScreenPosition(e.position);
        centrePixel_ = e.position;
    } else if (bg) {
        centrePixel_ = bg->LocalToScreen().origin;
    } else if (auto* own = GetGameObject()->GetComponent<RectTransform>()) {
        centrePixel_ = own->GetScreenRect().Center();
    } else {
        centrePixel_ = e.position;
    }
    SetFromPointer(e.position);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId == pointerId_) SetFromPointer(e.position);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointerId_) Release();
}

void Joystick::SetFromPointer(vec2 pixel) {
    float s = 1.0f;
    if (auto* own = GetGameObject()->GetComponent<RectTransform>())
        if (Canvas* c = own->GetCanvas()) s = c->ScaleFactor();
    const vec2 d = pixel - centrePixel_;
    // At a scale factor of 2, a drag of (60, -80) pixels gives (30, 40) canvas units.
    SetKnob(vec2(d.x, -d.y) / s);  // window y runs down, canvas y up
}

void Joystick::SetKnob(vec2 offset) {
    const float len = glm::length(offset);
    if (len > radius && len > 0.0f) offset *= radius / len;
    if (RectTransform* h = handle.Get()) h->anchoredPosition = offset;
    // len is the length before limiting. With the defaults an offset of (300, 400) has length 500,
    // is cut to (60, 80) and reads (0.6, 0.8). The dead zone zeroes the value only; the knob still
    // moves.
    value_ = (len <= deadZone * radius) ? vec2(0.0f) : offset * scale;
}

void Joystick::Release() {
    pointerId_ = kNoPointer;
    touched_ = false;
    SetKnob(vec2(0.0f));
    if (RectTransform* bg = background.Get()) {
        if (mode == Mode::Dynamic) bg->GetGameObject()->SetActive(false);
    }
}

void Joystick::ReadDevices(const Input& input) {
    if (pointerId_ != kNoPointer) return;  // a finger on the stick wins over keys
    vec2 dir(0.0f);
    if (keyboardInput && IsActiveAndEnabled()) {
        const auto held = [&](Key a, Key b) { return input.GetKey(a) || input.GetKey(b); };
        dir.x = float(held(Key::D, Key::Right)) - float(held(Key::A, Key::Left));
        dir.y = float(held(Key::W, Key::Up)) - float(held(Key::S, Key::Down));
        // Opposite keys cancel out; a diagonal is cut to length 1, about (0.71, 0.71), so it
        // pushes no harder than a single key.
        if (dir != vec2(0.0f)) dir = glm::normalize(dir);
    }
    if (dir == vec2(0.0f) && gamepadInput && input.GamepadConnected() && IsActiveAndEnabled()) {
        dir = input.GamepadStick();
        const float len = glm::length(dir);
        if (len < 0.1f)
            dir = vec2(0.0f);  // stick drift
        else if (len > 1.0f)
            dir /= len;
    }
    // Runs with a zero dir as well, which recentres the knob once keys and stick are let go.
    touched_ = dir != vec2(0.0f);
    SetKnob(dir * radius);
}

}  // namespace hideout
