/*
 * Turns anchors, pivot, offset and size into a rectangle plus an affine map to window pixels. The
 * rect and screen queries go through Compute, which climbs the parent chain, seeds a starting rect
 * and map from the canvas or the window, then runs ComputeLayout from the top down, each result
 * feeding the next level. ComputeLayout keeps its last inputs and outputs in a mutable cache, so
 * even const queries write to the object. ScreenPointToLocal and SetScreenPosition run the maps
 * backwards.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace hideout {

// Solves ax * x + ay * y = pixel - origin by Cramer's rule. With ax (2,0), ay (0,-2) and origin
// (100,100), pixel (110,80) gives det -4, d (10,-20) and local (5,10). On false, `local` is left
// untouched.
bool UiMatrix::Inverse(vec2 pixel, vec2& local) const {
    const float det = ax.x * ay.y - ay.x * ax.y;
    if (std::abs(det) < 1e-12f) return false;
    const vec2 d = pixel - origin;
    local.x = (d.x * ay.y - ay.x * d.y) / det;
    local.y = (ax.x * d.y - d.x * ax.y) / det;
    return true;
}

// The child map applies first, then this one. The child's origin is a point and takes this map's
// offset; its axes are directions, so adding the offset to them would skew the result.
UiMatrix UiMatrix::operator*(const UiMatrix& child) const {
    UiMatrix r;
    r.origin = Apply(child.origin);
    r.ax = ApplyVector(child.ax);
    r.ay = ApplyVector(child.ay);
    return r;
}

bool ScreenRect::Contains(vec2 p) const {
    // Besides being a quick reject, this bounds a collapsed quad: with all corners on one point
    // every cross product below is 0, and the sign test alone would accept any pixel.
    if (p.x < min.x || p.y < min.y || p.x > max.x || p.y > max.y) return false;
    // Inside a convex quad of either winding: all edge cross products share a sign.
    bool anyPos = false, anyNeg = false;
    for (int i = 0; i < 4; ++i) {
        const vec2 a = corners[i], b = corners[(i + 1) % 4];
        const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // The small tolerance makes a point on an edge count as inside.
        if (c > 1e-6f) anyPos = true;
        if (c < -1e-6f) anyNeg = true;
    }
    return !(anyPos && anyNeg);
}

// The pivot is left alone: with no offset and no size delta the rect covers the parent whatever
// the pivot is.
void RectTransform::StretchToParent() {
    anchorMin = vec2(0.0f);
    anchorMax = vec2(1.0f);
    sizeDelta = vec2(0.0f);
    anchoredPosition = vec2(0.0f);
}

void RectTransform::SetAnchored(vec2 anchor, vec2 position, vec2 size) {
    // Sharing the anchor with the pivot makes `position` an offset between matching points: anchor
    // (1,1) with position (-10,-10) puts the top-right corner 10 units inside the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = GetTransform().Parent();
    // Looks at the immediate parent only, so a plain object in between ends the rect chain even if
    // there are rects above it.
    return p ? p->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    const RectTransform* top = this;
    while (RectTransform* p = top->ParentRect()) top = p;
    // Only the top-most rect is asked, so a Canvas further down the chain is not found here.
    return top->GetGameObject()->GetComponent<Canvas>();
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==: 0.0 and -0.0 differ, which merely costs a fresh layout.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void RectTransform::ComputeLayout(const UiRect& parentRect, const UiMatrix& parentToScreen, UiRect& rect,
                                  UiMatrix& toScreen) const {
    const Transform& t = GetTransform();
    LayoutCache& cache = layout_;
    if (cache.valid && SameBits(cache.parentRect, parentRect) && SameBits(cache.parentMap, parentToScreen) &&
        SameBits(cache.anchorMin, anchorMin) && SameBits(cache.anchorMax, anchorMax) && SameBits(cache.pivot, pivot) &&
        SameBits(cache.anchoredPosition, anchoredPosition) && SameBits(cache.sizeDelta, sizeDelta) &&
        SameBits(cache.scale, t.LocalScale()) && SameBits(cache.rotation, t.LocalRotation())) {
        rect = cache.rect;
        toScreen = cache.map;
        return;
    }
    // The parent inputs are stored before the outputs are written, so the cache key stays right
    // even if a caller passes the same objects as input and output.
    cache.valid = false;
    cache.parentRect = parentRect;
    cache.parentMap = parentToScreen;
    const vec2 pmin = parentRect.Min(), psize = parentRect.Size();
    const vec2 aMin = pmin + anchorMin * psize;
    const vec2 aMax = pmin + anchorMax * psize;
    // In a parent rect of (-400,-300,800,600), anchors (0,0)..(1,0), sizeDelta (-20,50), pivot
    // (0.5,0) and anchoredPosition (0,10) span 800 x 0, so size is (780,50), pivotPos (0,-290) and
    // rect (-390,0,780,50).
    const vec2 size = (aMax - aMin) + sizeDelta;
    const vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    const vec3 s = t.LocalScale();
    const float deg = t.LocalEulerAngles().z;
    UiMatrix local;
    local.origin = pivotPos;
    // Unrotated rects skip the trigonometry, which keeps the off-axis terms exactly zero;
    // Text::Populate compares against zero to decide on pixel snapping.
    if (deg == 0.0f) {
        local.ax = {s.x, 0.0f};
        local.ay = {0.0f, s.y};
    } else {
        const float r = glm::radians(deg), c = std::cos(r), sn = std::sin(r);
        local.ax = vec2(c, sn) * s.x;
        local.ay = vec2(-sn, c) * s.y;
    }
    toScreen = cache.parentMap * local;
    cache.valid = true;
    cache.anchorMin = anchorMin;
    cache.anchorMax = anchorMax;
    cache.pivot = pivot;
    cache.anchoredPosition = anchoredPosition;
    cache.sizeDelta = sizeDelta;
    cache.scale = s;
    cache.rotation = t.LocalRotation();
    cache.rect = rect;
    cache.map = toScreen;
}

void RectTransform::Compute(UiRect& rect, UiMatrix& toScreen) const {
    // Walk up to the top-most rect, then lay out back down the chain.
    const RectTransform* chain[64];
    int n = 0;
    for (const RectTransform* r = this; r && n < 64; r = r->ParentRect()) chain[n++] = r;
    const RectTransform* top = chain[n - 1];
    World& world = GetWorld();
    UiRect parentRect;
    UiMatrix parentMap;
    int start = n - 1;
    if (Canvas* canvas = top->GetGameObject()->GetComponent<Canvas>()) {
        // The canvas itself covers the window, pivot at its centre.
        const vec2 size = canvas->Size();
        const float s = canvas->ScaleFactor();
        parentRect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        // The negative y axis turns y up into y down. At scale 2 in a 1920 x 1080 window, canvas
        // point (100,50) lands on pixel (960 + 200, 540 - 100) = (1160,440).
        parentMap.origin = canvas->ScreenSize() * 0.5f;
        parentMap.ax = {s, 0.0f};
        parentMap.ay = {0.0f, -s};
        if (top == this) {
            rect = parentRect;
            toScreen = parentMap;
            return;
        }
        // The canvas rect is already the seed, so layout starts with its child; `this` is not the
        // top here, so n is at least 2.
        start = n - 2;
    } else {
        // Outside any canvas: lay out against the window at one pixel per unit.
        const vec2 screen(float(world.screen.width), float(world.screen.height));
        parentRect = {0.0f, 0.0f, screen.x, screen.y};
        // The bottom-left of the rect maps to the window's bottom-left pixel corner; ax keeps its
        // default of one pixel per unit.
        parentMap.origin = {0.0f, screen.y};
        parentMap.ay = {0.0f, -1.0f};
    }
    for (int i = start; i >= 0; --i) {
        UiRect r;
        UiMatrix m;
        chain[i]->ComputeLayout(parentRect, parentMap, r, m);
        parentRect = r;
        parentMap = m;
    }
    rect = parentRect;
    toScreen = parentMap;
}

UiRect RectTransform::Rect() const {
    UiRect r;
    UiMatrix m;
    Compute(r, m);
    return r;
}

UiMatrix RectTransform::LocalToScreen() const {
    UiRect r;
    UiMatrix m;
    Compute(r, m);
    return m;
}

// Local y points up, so y + height is the top edge. The bounds are taken from the mapped corners
// because the map flips y and may rotate.
static ScreenRect MakeScreenRect(const UiRect& r, const UiMatrix& m) {
    ScreenRect s;
    s.corners[0] = m.Apply({r.x, r.y + r.height});
    s.corners[1] = m.Apply({r.x + r.width, r.y + r.height});
    s.corners[2] = m.Apply({r.x + r.width, r.y});
    s.corners[3] = m.Apply({r.x, r.y});
    s.min = s.max = s.corners[0];
    for (const vec2& c : s.corners) {
        s.min = glm::min(s.min, c);
        s.max = glm::max(s.max, c);
    }
    return s;
}

ScreenRect RectTransform::GetScreenRect() const {
    UiRect r;
    UiMatrix m;
    Compute(r, m);
    return MakeScreenRect(r, m);
}

void RectTransform::GetScreenCorners(vec2 out[4]) const {
    const ScreenRect s = GetScreenRect();
    std::copy(std::begin(s.corners), std::end(s.corners), out);
}

bool RectTransform::ScreenPointToLocal(vec2 pixel, vec2& local) const { return LocalToScreen().Inverse(pixel, local); }

bool RectTransform::SetScreenPosition(vec2 pixel) {
    UiRect parentRect;
    UiMatrix parentMap;
    if (RectTransform* parent = ParentRect()) {
        parent->Compute(parentRect, parentMap);
    } else {
        // A top-level rect lays out against the window at one pixel per unit.
        const vec2 screen(float(GetWorld().screen.width), float(GetWorld().screen.height));
        parentRect = {0.0f, 0.0f, screen.x, screen.y};
        parentMap.origin = {0.0f, screen.y};
        parentMap.ay = {0.0f, -1.0f};
    }
    vec2 local;
    if (!parentMap.Inverse(pixel, local)) return false;
    const vec2 aMin = parentRect.Min() + anchorMin * parentRect.Size();
    const vec2 aMax = parentRect.Min() + anchorMax * parentRect.Size();
    // Solves ComputeLayout's pivotPos formula for the offset. With both anchors at (1,1) in a
    // centred 800 x 600 parent the reference is (400,300), so local (350,280) gives (-50,-20). The
    // rect's own scale and rotation do not matter, since they turn about the pivot.
    anchoredPosition = local - (aMin + (aMax - aMin) * pivot);
    return true;
}

RectTransform* CreateUiObject(World& world, std::string name, Transform* parent) {
    GameObject* go = world.CreateObject(std::move(name), parent);
    // A child takes over its parent's layer at creation; later changes to the parent's layer are
    // not followed here.
    if (parent) go->SetLayer(parent->GetGameObject()->Layer());
    return go->AddComponent<RectTransform>();
}

RectTransform* CreateUiObject(World& world, std::string name, Component* parent) {
    return CreateUiObject(world, std::move(name), parent ? &parent->GetTransform() : nullptr);
}

}  // namespace hideout
