#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace hideout {

namespace {

constexpr int kMouse = -1;

// The canvas's own rect and its map to window pixels (it covers the window, pivot centred).
void CanvasFrame(const Canvas& c, UiRect& rect, UiMatrix& map) {
    const vec2 size = c.Size();
    const float s = c.ScaleFactor();
    rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    map = UiMatrix{};
    map.origin = c.ScreenSize() * 0.5f;
    map.ax = {s, 0.0f};
    map.ay = {0.0f, -s};
}

bool IsRootCanvas(const Canvas* c) {
    if (!c->IsActiveAndEnabled()) return false;
    const RectTransform* rt = c->GetGameObject()->GetComponent<RectTransform>();
    return rt && !rt->ParentRect();  // a canvas inside another is drawn as part of it
}

PointerHandler* AsHandler(Component* c) { return c ? ComponentCast<PointerHandler>(c) : nullptr; }

// Group alpha and raycast blocking of one object's own groups (no allocation: this runs per node
// per frame).
void ApplyGroups(const GameObject& node, float& alpha, bool& blocks) {
    for (auto& c : node.Components()) {
        auto* g = ComponentCast<CanvasGroup>(c.get());
        if (!g || !g->IsAlive() || !g->Enabled()) continue;
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        blocks = blocks && g->blocksRaycasts;
    }
}

bool HasMask(const GameObject& node) {
    for (auto& c : node.Components())
        if (auto* m = ComponentCast<RectMask2D>(c.get()); m && m->IsAlive() && m->Enabled()) return true;
    return false;
}

// Axis-aligned window bounds of a rect as a clip (x, y, width, height).
vec4 ClipOf(const UiRect& r, const UiMatrix& m) {
    vec2 lo(1e30f), hi(-1e30f);
    for (vec2 p :
         {vec2(r.x, r.y), vec2(r.x + r.width, r.y), vec2(r.x, r.y + r.height), vec2(r.x + r.width, r.y + r.height)}) {
        const vec2 s = m.Apply(p);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Intersection of two clips; a zero-width clip means none.
vec4 Intersect(vec4 a, vec4 b) {
    if (a.z <= 0.0f) return b;
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};  // empty: the caller draws nothing
}

}  // namespace

Component* FindPointerHandler(GameObject* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        if (!go->IsAlive()) return nullptr;
        for (auto& c : go->Components())
            if (c->IsAlive() && c->Enabled() && ComponentCast<PointerHandler>(c.get())) return c.get();
    }
    return nullptr;
}

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get(World& world) {
    UiSystem& ui = world.GetOrAddSystem<UiSystem>();
    ui.world_ = &world;
    return ui;
}

std::shared_ptr<Font> UiSystem::DefaultFont() {
    if (!defaultFont_) {
        const std::string path = world_ ? world_->ContentPath("fonts/DejaVuSans.ttf") : std::string();
        const std::string bold = world_ ? world_->ContentPath("fonts/DejaVuSans-Bold.ttf") : std::string();
        defaultFont_ = Font::Load(path, bold);
    }
    return defaultFont_;
}

void UiSystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UiSystem::RemoveCanvas(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}
void UiSystem::AddJoystick(Joystick* j) {
    if (std::find(joysticks_.begin(), joysticks_.end(), j) == joysticks_.end()) joysticks_.push_back(j);
}
void UiSystem::RemoveJoystick(Joystick* j) {
    joysticks_.erase(std::remove(joysticks_.begin(), joysticks_.end(), j), joysticks_.end());
}

void UiSystem::SortCanvases() {
    // Insertion sort: stable (equal orders keep creation order, the later one on top), and unlike
    // std::stable_sort it never allocates; the list is short and almost always sorted already.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        size_t j = i;
        for (; j > 0 && canvases_[j - 1]->sortingOrder > c->sortingOrder; --j) canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    focused_ = field;
    if (old) old->DeactivateInputField();
}

void UiSystem::OnObjectDestroyed(GameObject&) {}

// --- Drawing ---

void UiSystem::DrawNode(GameObject& node, const UiRect& parentRect, const UiMatrix& parentMap, float alpha,
                        float scaleFactor, vec4 clip, Draw2DList& out) const {
    if (!node.IsAlive() || !node.ActiveInHierarchy()) return;
    RectTransform* rt = node.GetComponent<RectTransform>();
    if (!rt) return;  // a non-UI object ends the UI subtree
    UiRect rect;
    UiMatrix map;
    rt->ComputeLayout(parentRect, parentMap, rect, map);
    bool blocks = true;
    ApplyGroups(node, alpha, blocks);
    if (alpha <= 0.0f) return;  // nothing below can show
    if (HasMask(node)) {
        clip = Intersect(clip, ClipOf(rect, map));
        if (clip.z <= 0.0f || clip.w <= 0.0f) return;  // clipped away entirely
    }
    GraphicContext cx;
    cx.rect = rect;
    cx.toScreen = map;
    cx.scaleFactor = scaleFactor;
    cx.clip = clip;
    for (auto& c : node.Components()) {
        auto* g = ComponentCast<Graphic>(c.get());
        if (!g || !g->IsAlive() || !g->Enabled()) continue;
        cx.tint = g->transitionTint * Color(1, 1, 1, alpha);
        g->Populate(cx, out);
    }
    for (Transform* child : node.GetTransform().Children())
        DrawNode(*child->GetGameObject(), rect, map, alpha, scaleFactor, clip, out);
}

void UiSystem::BuildDrawList(World& world, Draw2DList& out) {
    world_ = &world;
    SortCanvases();
    for (Canvas* c : canvases_) {
        if (!IsRootCanvas(c)) continue;
        UiRect rect;
        UiMatrix map;
        CanvasFrame(*c, rect, map);
        GameObject& go = *c->GetGameObject();
        float alpha = 1.0f;
        bool blocks = true;
        ApplyGroups(go, alpha, blocks);
        if (alpha <= 0.0f) continue;
        GraphicContext cx;
        cx.rect = rect;
        cx.toScreen = map;
        cx.scaleFactor = c->ScaleFactor();
        for (auto& comp : go.Components())
            if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->IsAlive() && g->Enabled()) {
                cx.tint = g->transitionTint * Color(1, 1, 1, alpha);
                g->Populate(cx, out);
            }
        for (Transform* child : go.GetTransform().Children())
            DrawNode(*child->GetGameObject(), rect, map, alpha, cx.scaleFactor, vec4(0.0f), out);
    }
}

// --- Hit testing ---

void UiSystem::RaycastNode(GameObject& node, const UiRect& parentRect, const UiMatrix& parentMap, vec2 pixel,
                           Graphic*& hit) const {
    if (!node.IsAlive() || !node.ActiveInHierarchy()) return;
    RectTransform* rt = node.GetComponent<RectTransform>();
    if (!rt) return;
    float alpha = 1.0f;
    bool blocks = true;
    ApplyGroups(node, alpha, blocks);
    if (!blocks) return;  // the whole subtree lets presses through
    UiRect rect;
    UiMatrix map;
    rt->ComputeLayout(parentRect, parentMap, rect, map);
    vec2 local;
    const bool inside = map.Inverse(pixel, local);
    if (HasMask(node) && !(inside && local.x >= rect.x && local.y >= rect.y && local.x <= rect.x + rect.width &&
                           local.y <= rect.y + rect.height))
        return;  // masked: nothing below is hit outside the mask
    if (inside) {
        for (auto& c : node.Components()) {
            auto* g = ComponentCast<Graphic>(c.get());
            if (g && g->IsAlive() && g->Enabled() && g->raycastTarget && g->Raycast(local, rect)) hit = g;
        }
    }
    // Later siblings draw on top, so a later hit replaces an earlier one.
    for (Transform* child : node.GetTransform().Children()) RaycastNode(*child->GetGameObject(), rect, map, pixel, hit);
}

Graphic* UiSystem::RaycastTop(World& world, vec2 pixel) const {
    (void)world;
    // Highest sorting order first; among equal orders the later canvas is on top.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* c = *it;
        if (!IsRootCanvas(c)) continue;
        UiRect rect;
        UiMatrix map;
        CanvasFrame(*c, rect, map);
        Graphic* hit = nullptr;
        GameObject& go = *c->GetGameObject();
        float alpha = 1.0f;
        bool blocks = true;
        ApplyGroups(go, alpha, blocks);
        if (!blocks) continue;
        vec2 local;
        if (map.Inverse(pixel, local))
            for (auto& comp : go.Components())
                if (auto* g = ComponentCast<Graphic>(comp.get());
                    g && g->IsAlive() && g->Enabled() && g->raycastTarget && g->Raycast(local, rect))
                    hit = g;
        for (Transform* child : go.GetTransform().Children())
            RaycastNode(*child->GetGameObject(), rect, map, pixel, hit);
        if (hit) return hit;
    }
    return nullptr;
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
    if (!world_) return false;
    // Asked at the moment of the call, so it holds for pointers moved after the events phase too.
    const_cast<UiSystem*>(this)->SortCanvases();
    const Input& in = world_->input;
    if (pointerId == kMouse) {
        if (in.Touches().empty()) return RaycastTop(*world_, in.PointerPosition()) != nullptr;
        for (const Touch& t : in.Touches())
            if (RaycastTop(*world_, t.position)) return true;
        return false;
    }
    for (const Touch& t : in.Touches())
        if (t.id == pointerId) return RaycastTop(*world_, t.position) != nullptr;
    return false;
}

// --- Scripts and tests ---

namespace {
// Interactable, on an active canvas, and in groups that show it and let presses reach it.
bool IsButtonVisible(Button& b) {
    GameObject* go = b.GetGameObject();
    if (!b.IsInteractable()) return false;
    auto* rt = go->GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas || !canvas->IsActiveAndEnabled()) return false;
    const GroupState gs = ComputeGroupState(*go);
    return gs.alpha > 0.0f && gs.blocksRaycasts;
}
}  // namespace

Button* UiSystem::FindVisibleButton(World& world, std::string_view name) const {
    return world.FindFirstObjectOfType<Button>(
        [name](Button* b) { return b->GetGameObject()->name == name && IsButtonVisible(*b); });
}

void UiSystem::VisibleButtons(World& world, std::vector<Button*>& out) const {
    out.clear();
    world.ForEachObjectOfType<Button>([&out](Button* b) {
        if (IsButtonVisible(*b)) out.push_back(b);
    });
}

UiSystem::TouchCheck UiSystem::CheckTouch(World& world, std::string_view name) const {
    TouchCheck check;
    check.button = FindVisibleButton(world, name);
    const auto* rt = check.button ? check.button->GetGameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rt) return check;
    Graphic* hit = RaycastTop(world, rt->GetScreenRect().Center());
    check.reached = hit && FindPointerHandler(hit->GetGameObject()) == check.button;
    if (hit && !check.reached) check.covering = hit->GetGameObject();
    return check;
}

bool UiSystem::PressButtonNamed(World& world, std::string_view name) {
    Button* b = FindVisibleButton(world, name);
    if (!b) {
        Log::Warning(Str("UI: no visible, interactable button named '", name, "' to press"));
        return false;
    }
    return b->Press();
}

// --- Pointer routing ---

UiSystem::PointerState& UiSystem::StateFor(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    PointerState p;
    p.id = id;
    pointers_.push_back(p);
    return pointers_.back();
}

void UiSystem::RoutePointer(World& world, PointerState& p, bool nowDown, vec2 position) {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = position;
    e.delta = position - p.position;
    e.pressPosition = p.pressPosition;
    p.position = position;

    Graphic* hit = RaycastTop(world, position);
    p.overUi = hit != nullptr;
    Component* under = hit ? FindPointerHandler(hit->GetGameObject()) : nullptr;

    // Hover: a mouse hovers freely, a finger only while it touches.
    Component* hoverNow = (p.id == kMouse || nowDown || p.down) ? under : nullptr;
    if (hoverNow != p.hovered.Get()) {
        if (auto* h = AsHandler(p.hovered.Get())) h->OnPointerExit(e);
        p.hovered = hoverNow;
        if (auto* h = AsHandler(hoverNow)) h->OnPointerEnter(e);
    }

    if (nowDown && !p.down) {
        p.down = true;
        p.pressPosition = e.pressPosition = position;
        // A press anywhere but on the focused field ends its edit.
        if (InputField* f = focused_.Get(); f && static_cast<Component*>(f) != under) f->DeactivateInputField();
        p.pressed = under;
        e.pressTarget = under ? under->GetGameObject() : nullptr;
        if (auto* h = AsHandler(under)) h->OnPointerDown(e);
    } else if (nowDown && p.down) {
        Component* pressed = p.pressed.Get();
        e.pressTarget = pressed ? pressed->GetGameObject() : nullptr;
        if (e.delta != vec2(0.0f))
            if (auto* h = AsHandler(pressed)) h->OnDrag(e);
    } else if (!nowDown && p.down) {
        p.down = false;
        Component* pressed = p.pressed.Get();
        p.pressed.Reset();
        e.pressTarget = pressed ? pressed->GetGameObject() : nullptr;
        if (auto* h = AsHandler(pressed)) {
            h->OnPointerUp(e);
            // Click: released over the control that took the press (and it still exists).
            Component* stillUnder = hit && hit->IsAlive() ? FindPointerHandler(hit->GetGameObject()) : nullptr;
            if (pressed->IsAlive() && stillUnder == pressed) h->OnPointerClick(e);
        }
        if (p.id != kMouse) {
            if (auto* h = AsHandler(p.hovered.Get())) h->OnPointerExit(e);
            p.hovered.Reset();
        }
    }
}

void UiSystem::RoutePointers(World& world) {
    const Input& in = world.input;
    if (!in.Touches().empty()) {
        for (auto& p : pointers_) p.seen = false;
        for (size_t i = 0; i < in.Touches().size(); ++i) {
            const Touch t = in.Touches()[i];
            PointerState& p = StateFor(t.id);
            p.seen = true;
            const bool down = t.phase != TouchPhase::Ended;
            // A touch that began and ended within one frame is still a tap.
            if (!down && !p.down) RoutePointer(world, p, true, t.position);
            RoutePointer(world, StateFor(t.id), down, t.position);
        }
        for (auto& p : pointers_)
            if (p.id != kMouse && !p.seen && p.down) RoutePointer(world, p, false, p.position);
    } else {
        PointerState& mouse = StateFor(kMouse);
        const bool held = in.PointerHeld();
        const bool nowDown = held || (in.PointerDown() && !in.PointerUp());
        // A mouse that neither moved nor changed buttons has nothing to deliver: routing it would
        // only hit-test again. (Hover follows the pointer; a control moving under a still mouse is
        // highlighted once the mouse moves.)
        if (!mouse.routed || in.PointerDown() || in.PointerUp() || nowDown != mouse.down ||
            in.PointerPosition() != mouse.position) {
            mouse.routed = true;
            if (in.PointerDown() && !held && !mouse.down) RoutePointer(world, mouse, true, in.PointerPosition());
            RoutePointer(world, StateFor(kMouse), nowDown, in.PointerPosition());
        }
        for (auto& p : pointers_)
            if (p.id != kMouse && p.down) RoutePointer(world, p, false, p.position);
    }
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const PointerState& p) { return p.id != kMouse && !p.down && !p.seen; }),
                    pointers_.end());
}

void UiSystem::OnPhase(FramePhase phase, World& world) {
    world_ = &world;
    if (phase == FramePhase::Events) {
        SortCanvases();
        RoutePointers(world);
        if (InputField* f = focused_.Get())
            f->ProcessTyping(world.input.TextThisFrame(), world.input.GetKeyDown(Key::Backspace),
                             world.input.GetKeyDown(Key::Enter));
        for (size_t i = 0; i < joysticks_.size(); ++i) joysticks_[i]->ReadDevices(world.input);
        HookRenderer(world);
    }
}

void UiSystem::HookRenderer(World& world) {
    if (rendererHooked_) return;
    RenderSystem* rs = world.GetSystem<RenderSystem>();
    if (!rs) return;  // headless without a renderer: BuildDrawList can still be called directly
    rendererHooked_ = true;
    // Both systems live as long as the world; the renderer raises this only while it runs frames.
    // Without a GPU nothing shows the overlay, so it is not built (hit testing and layout do not
    // depend on it; BuildDrawList can still be called directly).
    rs->onPreRender.Subscribe([this, &world, rs] {
        if (rs->HasGpu()) BuildDrawList(world, rs->Overlay());
    });
}

}  // namespace hideout
