#pragma once
// Canvas: the root of a user-interface hierarchy. It scales a portrait reference resolution to the
// window ("scale with screen size": the scale factor blends the width and height ratios
// logarithmically by `matchWidthOrHeight`, 0 = match width, 1 = match height) and orders several
// canvases by `sortingOrder` (higher draws on top and is hit first).
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hideout {

class RectTransform;
class World;

class Canvas : public Component {
public:
    vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // [Limit: 0..1]
    int sortingOrder = 0;

    // Window pixels per canvas unit for the current window size.
    float ScaleFactor() const;
    // The canvas in canvas units (window size / scale factor).
    vec2 Size() const;
    // Window size in pixels (world.screen).
    vec2 ScreenSize() const;
    RectTransform* Rect() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// A root object with a Canvas and a RectTransform covering the window.
Canvas* CreateCanvas(World& world, std::string name, int sortingOrder = 0);

}  // namespace hideout
