/*
 * Hit-tests a graphic against its rectangle, edges included, and turns local rectangles into
 * tinted, clipped screen quads for the draw list.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"

namespace hideout {

RectTransform* Graphic::GetRectTransform() const { return GetGameObject()->GetComponent<RectTransform>(); }

bool Graphic::Raycast(vec2 p, const UiRect& r) const {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

void EmitRect(const GraphicContext& cx, const UiRect& r, vec4 uv, Color color, const TextureRef& texture,
              Draw2DList& out, bool alphaMask) {
    const Color c = color * cx.tint;
    if (c.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    Quad2D q;
    // Local y runs up while v runs down, so the corners start at the top left and pair with uv.y;
    // reordering one list without the other would flip or twist the image.
    q.corners[0] = cx.toScreen.Apply({r.x, r.y + r.height});
    q.corners[1] = cx.toScreen.Apply({r.x + r.width, r.y + r.height});
    q.corners[2] = cx.toScreen.Apply({r.x + r.width, r.y});
    q.corners[3] = cx.toScreen.Apply({r.x, r.y});
    q.uv[0] = {uv.x, uv.y};
    q.uv[1] = {uv.x + uv.z, uv.y};
    q.uv[2] = {uv.x + uv.z, uv.y + uv.w};
    q.uv[3] = {uv.x, uv.y + uv.w};
    q.color = c;
    q.texture = texture;
    q.alphaMask = alphaMask;
    q.clip = cx.clip;
    out.Submit(q);
}

}  // namespace hideout
