#pragma once
// Graphic: base of everything the UI draws (Image, RawImage, Text). `color` multiplies the
// texture; `raycastTarget` makes it catch presses (even when fully transparent, so an invisible
// image can be a touch area). Controls such as Button tint their target graphic through a
// separate transition tint, so scripts may keep setting `color` freely.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw2d.h"
#include "engine/ui/rect_transform.h"

namespace hideout {

// What a graphic needs to emit its quads.
struct GraphicContext {
    UiRect rect;               // the graphic's rect, local space
    UiMatrix toScreen;         // local -> window pixels
    float scaleFactor = 1.0f;  // window pixels per canvas unit (text picks its raster size from it)
    Color tint{1.0f};          // group alpha and transition tint, multiplied into `color`
    vec4 clip{0, 0, 0, 0};
};

class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // Multiplier set by controls (pressed / disabled looks); white = none.
    Color transitionTint{1.0f};

    // Appends this graphic's quads (back to front).
    virtual void Populate(const GraphicContext& context, Draw2DList& out) const = 0;
    // Whether a point of the graphic's local space hits it (default: inside its rect).
    virtual bool Raycast(vec2 local, const UiRect& rect) const;
};

// Emits a textured quad for a local-space rectangle with a uv rectangle (x, y, w, h; v down).
void EmitRect(const GraphicContext& context, const UiRect& local, vec4 uvRect, Color color, const TextureRef& texture,
              Draw2DList& out, bool alphaMask = false);

}  // namespace hideout
