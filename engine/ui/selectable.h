#pragma once
// Selectable: base of the pressable controls (Button, InputField). Handles interactability (its
// own flag and the canvas groups above it) and the colour-tint transition of its target graphic:
// normal, highlighted (hovered), pressed and disabled looks.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"

namespace hideout {

struct ColorBlock {
    Color normalColor{1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds of unscaled time
};

class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // empty = the Graphic on this object, if any

    // Own flag, enabled, active, and every canvas group above allows interaction.
    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPressed() const { return pressed_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

protected:
    Graphic* Target() const;
    // Applies the current look at once (no fade).
    void SnapTransition();

private:
    Color TargetTint() const;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace hideout
