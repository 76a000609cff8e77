#include "game/paint/paint_touch_area.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/paint/painter.h"

namespace hideout {

bool PaintTouchArea::Raycast(vec2 local, const UiRect& rect) const {
    // The UI asks again below while this one answers: say no then, so the question reaches
    // what lies under the area.
    if (asking_ || rect.width <= 0.0f || rect.height <= 0.0f) return false;
    const Painter* p = painter.Get();
    if (!p || !p->IsActiveAndEnabled()) return false;
    World& world = GetWorld();
    // The area covers the window; local y grows upwards, window pixels downwards.
    const vec2 pixel((local.x - rect.x) / rect.width * float(world.screen.width),
                     (1.0f - (local.y - rect.y) / rect.height) * float(world.screen.height));
    asking_ = true;
    Graphic* below = UiSystem::Get(world).RaycastTop(world, pixel);
    asking_ = false;
    if (!below || !dynamic_cast<Joystick*>(FindPointerHandler(below->GetGameObject()))) return false;
    return p->IsOverSubject(pixel);
}

void PaintTouchArea::OnPointerDown(const PointerEvent& e) {
    if (pressedId_ != kNone) return;  // one brush: a second finger does nothing here
    pressedId_ = e.pointerId;
    position_ = e.position;
}

void PaintTouchArea::OnDrag(const PointerEvent& e) {
    if (e.pointerId == pressedId_) position_ = e.position;
}

void PaintTouchArea::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == pressedId_) pressedId_ = kNone;
}

void PaintTouchArea::OnDisable() { pressedId_ = kNone; }

PaintTouchArea* CreatePaintTouchArea(World& world, Transform* parent, Painter& painter) {
    Canvas* canvas = CreateCanvas(world, "PaintTouch", PaintTouchArea::kSortingOrder);
    if (parent) canvas->GetTransform().SetParent(parent, false);
    RectTransform* rt = CreateUiObject(world, "PaintTouchArea", canvas);
    rt->StretchToParent();
    auto* area = rt->GetGameObject()->AddComponent<PaintTouchArea>();
    area->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    area->painter = &painter;
    painter.touchArea = area;
    painter.strokesFromTouchArea = true;
    return area;
}

}  // namespace hideout
