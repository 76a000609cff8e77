#pragma once
// RectTransform: the screen rectangle of a user-interface object, placed inside its parent's
// rectangle by anchors, pivot, anchored position and size. Canvas units are reference pixels
// (see Canvas), with y up and the origin at the parent's pivot, as layouts are written; the
// computed screen rectangle is in window pixels, origin top-left, y down.
//
// Scale and the rotation about the screen normal come from the object's Transform: localScale x/y
// and the local z Euler angle (degrees, counter-clockwise on screen). The Transform's position is
// not used by UI objects; anchoredPosition places them.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hideout {

class Canvas;
class World;

// A rectangle in a RectTransform's own space (canvas units, y up): x/y is the bottom-left corner.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    vec2 Min() const { return {x, y}; }
    vec2 Max() const { return {x + width, y + height}; }
    vec2 Size() const { return {width, height}; }
    vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// 2D affine map from a rect's local space (canvas units, y up) to window pixels (y down).
struct UiMatrix {
    vec2 ax{1, 0};   // image of local +x (one canvas unit)
    vec2 ay{0, 1};   // image of local +y
    vec2 origin{0};  // image of the local origin (the pivot)
    vec2 Apply(vec2 p) const { return origin + ax * p.x + ay * p.y; }
    vec2 ApplyVector(vec2 v) const { return ax * v.x + ay * v.y; }
    // Local point under a window pixel; false when the map is degenerate (zero scale).
    bool Inverse(vec2 pixel, vec2& local) const;
    UiMatrix operator*(const UiMatrix& child) const;
};

// Where a rectangle ended up in the window.
struct ScreenRect {
    vec2 corners[4];      // top-left, top-right, bottom-right, bottom-left as seen (Quad2D order)
    vec2 min{0}, max{0};  // axis-aligned bounds in window pixels
    vec2 Center() const { return (min + max) * 0.5f; }
    vec2 Size() const { return max - min; }
    bool Contains(vec2 pixel) const;  // inside the (possibly rotated) quad
};

class RectTransform : public Component {
public:
    vec2 anchorMin{0.5f, 0.5f};
    vec2 anchorMax{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 anchoredPosition{0.0f};     // pivot offset from the anchor reference point, canvas units
    vec2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span, canvas units

    // Stretches to fill the parent (anchors 0..1, no size delta, no offset).
    void StretchToParent();
    // Fixed-size rect anchored at one point of the parent (anchors = pivot = `anchor`).
    void SetAnchored(vec2 anchor, vec2 position, vec2 size);

    // This rect in its own space (canvas units, y up; the pivot is at 0,0).
    UiRect Rect() const;
    vec2 Size() const { return Rect().Size(); }
    // Local space -> window pixels.
    UiMatrix LocalToScreen() const;
    // The rectangle in window pixels (the four corners, like world corners).
    ScreenRect GetScreenRect() const;
    void GetScreenCorners(vec2 out[4]) const;
    bool ContainsScreenPoint(vec2 pixel) const { return GetScreenRect().Contains(pixel); }
    // Window pixel -> this rect's local space; false if the rect has zero scale.
    bool ScreenPointToLocal(vec2 pixel, vec2& local) const;
    // Moves the pivot onto a window pixel by changing anchoredPosition; false if the parent has
    // zero scale.
    bool SetScreenPosition(vec2 pixel);

    // The root canvas this rect lives under, or nullptr (then it is not laid out or drawn).
    Canvas* GetCanvas() const;
    // The RectTransform of the parent object, or nullptr.
    RectTransform* ParentRect() const;

    // Layout given the parent's rect and map (what the UI system uses walking down a hierarchy).
    void ComputeLayout(const UiRect& parentRect, const UiMatrix& parentToScreen, UiRect& rect,
                       UiMatrix& toScreen) const;

private:
    void Compute(UiRect& rect, UiMatrix& toScreen) const;

    // The last layout and what it was made from (compared bit for bit), so an unchanged rect under
    // an unchanged parent is not worked out again every frame.
    struct LayoutCache {
        bool valid = false;
        UiRect parentRect;
        UiMatrix parentMap;
        vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0};
        vec3 scale{0};
        quat rotation{1, 0, 0, 0};
        UiRect rect;
        UiMatrix map;
    };
    mutable LayoutCache layout_;
};

// Creates a child object with a RectTransform (centred, 100 x 100 by default).
RectTransform* CreateUiObject(World& world, std::string name, Transform* parent);
RectTransform* CreateUiObject(World& world, std::string name, Component* parent);

}  // namespace hideout
