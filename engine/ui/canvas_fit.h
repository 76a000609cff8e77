#pragma once
// CanvasFit: keeps the portrait-designed screens whole on wide windows. On a portrait screen the
// canvas blends width and height evenly (1080 x 1920 units on a 9:16 screen); on a wider one the
// blend leans towards the height just enough that the canvas stays `minHeight` units tall, so the
// tall panels still fit and everything shrinks alike instead of being cut off.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class Canvas;

class CanvasFit : public Component {
public:
    Ref<Canvas> canvas;
    float minHeight = 1920.0f;  // [canvas units] the whole portrait layout

    // The blend for a screen of `width` x `height` pixels and the given reference resolution.
    static float MatchFor(float width, float height, float refWidth, float refHeight, float minHeight);

    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace hideout
