#pragma once
// PaintTouchArea: shares the touch between the painter and the on-screen joystick. It is an
// invisible full-screen graphic on a canvas above the play screens that catches a press only
// where the press would otherwise go to a joystick and the main camera sees one of the painter's
// subjects first under it. That press paints for as long as it is held, wherever it is dragged;
// every other press (buttons, or steering anywhere else) passes through untouched.
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"

namespace hideout {

class Canvas;
class Painter;
class World;

class PaintTouchArea : public Graphic, public PointerHandler {
public:
    Ref<Painter> painter;

    // A press taken by the area is held now.
    bool IsPressed() const { return pressedId_ != kNone; }
    // Where that press is, in window pixels.
    vec2 PointerPosition() const { return position_; }

    void Populate(const GraphicContext&, Draw2DList&) const override {}
    bool Raycast(vec2 local, const UiRect& rect) const override;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    // Above the play screens' canvas (10), below advertisements.
    static constexpr int kSortingOrder = 11;

private:
    static constexpr int kNone = -1000;
    int pressedId_ = kNone;
    vec2 position_{0.0f};
    mutable bool asking_ = false;  // guards the look at what lies beneath
};

// Makes the area on its own canvas under `parent` (so it goes with the painter) for `painter`,
// and links the painter to it.
PaintTouchArea* CreatePaintTouchArea(World& world, Transform* parent, Painter& painter);

}  // namespace hideout
