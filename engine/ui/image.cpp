#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace hideout {

vec2 Sprite::PixelSize() const {
    if (!texture.texture) return vec2(0.0f);
    return {texture.texture->Width() * uvRect.z, texture.texture->Height() * uvRect.w};
}

Sprite Sprite::FromPng(const std::string& path) {
    Sprite s;
    s.texture.texture = Texture::LoadPng(path);
    return s;
}

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture) {
    Sprite s;
    s.texture.texture = std::move(texture);
    return s;
}

void Image::SetNativeSize() {
    const vec2 size = sprite.PixelSize();
    if (RectTransform* rt = GetRectTransform(); rt && size.x > 0) rt->sizeDelta = size;
}

UiRect Image::DrawRect(const UiRect& r) const {
    if (!preserveAspect || sprite.Empty()) return r;
    const vec2 px = sprite.PixelSize();
    if (px.x <= 0 || px.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteAspect = px.x / px.y, rectAspect = r.width / r.height;
    UiRect d = r;
    if (spriteAspect > rectAspect) {
        d.height = r.width / spriteAspect;
        d.y = r.y + (r.height - d.height) * 0.5f;
    } else {
        d.width = r.height * spriteAspect;
        d.x = r.x + (r.width - d.width) * 0.5f;
    }
    return d;
}

namespace {

// Texture coordinate of a local point inside the drawn rect.
vec2 UvAt(const UiRect& r, const vec4& uv, vec2 p) {
    const float fx = (p.x - r.x) / r.width, fy = (p.y - r.y) / r.height;
    return {uv.x + fx * uv.z, uv.y + (1.0f - fy) * uv.w};
}

void EmitTriangle(const GraphicContext& cx, const UiRect& r, const vec4& uv, Color color, const TextureRef& tex, vec2 a,
                  vec2 b, vec2 c, Draw2DList& out) {
    Quad2D q;
    const vec2 pts[4] = {a, b, c, c};  // a triangle as a quad with a repeated corner
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = cx.toScreen.Apply(pts[i]);
        q.uv[i] = UvAt(r, uv, pts[i]);
    }
    q.color = color;
    q.texture = tex;
    q.clip = cx.clip;
    out.Submit(q);
}

// Where a ray from the centre at `deg` (counter-clockwise from +x) leaves the rect. Angles are
// measured in the rect's normalised square, so a sweep looks the same on any aspect ratio and the
// corners are always at 45 degrees.
vec2 EdgePoint(const UiRect& r, float deg) {
    const float rad = glm::radians(deg);
    vec2 d(std::cos(rad), std::sin(rad));
    d /= std::max(std::abs(d.x), std::abs(d.y));
    return r.Center() + d * (r.Size() * 0.5f);
}

}  // namespace

void Image::Populate(const GraphicContext& cx, Draw2DList& out) const {
    const UiRect r = DrawRect(cx.rect);
    const Color c = color * cx.tint;
    if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    const vec4 uv = sprite.uvRect;
    if (type == Type::Simple) {
        EmitRect(cx, r, uv, color, sprite.texture, out);
        return;
    }
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        UiRect part = r;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * fill;
            if (fillOrigin == Right) part.x = r.x + r.width - part.width;
        } else {
            part.height = r.height * fill;
            if (fillOrigin == Top) part.y = r.y + r.height - part.height;
        }
        const vec2 uvMin = UvAt(r, uv, {part.x, part.y + part.height});
        const vec2 uvMax = UvAt(r, uv, {part.x + part.width, part.y});
        EmitRect(cx, part, {uvMin.x, uvMin.y, uvMax.x - uvMin.x, uvMax.y - uvMin.y}, color, sprite.texture, out);
        return;
    }
    // Radial: a fan of triangles from the centre, split where the sweep passes a corner so each
    // triangle's outer edge lies on one side of the rect.
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = fill * 360.0f;
    const float corners[4] = {45.0f, 135.0f, 225.0f, 315.0f};
    float cuts[6];
    int n = 0;
    cuts[n++] = 0.0f;
    for (float ca : corners) {
        float t = std::fmod((ca - start) * dir, 360.0f);
        if (t < 0) t += 360.0f;
        if (t > 1e-4f && t < sweep - 1e-4f) cuts[n++] = t;
    }
    // At most four cuts, sorted by insertion (std::sort over this small array trips a false
    // -Warray-bounds in GCC 12).
    for (int i = 2; i < n; ++i)
        for (int j = i; j > 1 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    cuts[n++] = sweep;
    const vec2 centre = r.Center();
    for (int i = 0; i + 1 < n; ++i) {
        const vec2 a = EdgePoint(r, start + dir * cuts[i]);
        const vec2 b = EdgePoint(r, start + dir * cuts[i + 1]);
        EmitTriangle(cx, r, uv, c, sprite.texture, centre, a, b, out);
    }
}

}  // namespace hideout
