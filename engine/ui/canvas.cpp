/*
 * Turns the window size into a canvas scale and registers enabled canvases with the UiSystem,
 * which Awake makes sure exists.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace hideout {

// At least one pixel a side, so a window reported as 0 wide cannot put a zero into the logarithms
// below.
vec2 Canvas::ScreenSize() const {
    const Screen& s = GetWorld().screen;
    return {float(std::max(s.width, 1)), float(std::max(s.height, 1))};
}

float Canvas::ScaleFactor() const {
    const vec2 screen = ScreenSize();
    const vec2 ref = glm::max(referenceResolution, vec2(1.0f));
    const float m = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blend in log space so that halving one ratio and doubling the other cancel out.
    const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    // With ratios 2 and 1 and a match of 0.5 the scale is the square root of 2, about 1.41; with
    // ratios 2 and 0.5 it is 1.
    return std::exp2(logW + (logH - logW) * m);
}

vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

RectTransform* Canvas::Rect() const { return GetGameObject()->GetComponent<RectTransform>(); }

void Canvas::Awake() {
    if (!GetGameObject()->GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
    UiSystem::Get(GetWorld());
}

void Canvas::OnEnable() { UiSystem::Get(GetWorld()).AddCanvas(this); }

void Canvas::OnDisable() {
    // GetSystem rather than Get, so that disabling during teardown does not create a new UiSystem.
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveCanvas(this);
}

Canvas* CreateCanvas(World& world, std::string name, int sortingOrder) {
    GameObject* go = world.CreateObject(std::move(name));
    go->SetLayer(5);  // the conventional "UI" layer slot
    // Added before the Canvas, whose Awake would otherwise add one itself.
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

}  // namespace hideout
