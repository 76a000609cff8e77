#include "engine/ui/text.h"

#include <cmath>
#include <cstring>

#include "engine/core/component.h"
#include "engine/ui/ui_system.h"

namespace hideout {

Font& Text::GetFont() const {
    if (font) return *font;
    return *UiSystem::Get(GetWorld()).DefaultFont();
}

TextSettings Text::Settings() const {
    TextSettings st;
    st.fontSize = fontSize;
    st.alignment = alignment;
    st.horizontalOverflow = horizontalOverflow;
    st.verticalOverflow = verticalOverflow;
    st.lineSpacing = lineSpacing;
    st.bold = fontStyle == FontStyle::Bold;
    if (const RectTransform* rt = GetRectTransform()) st.extents = rt->Rect().Size();
    return st;
}

float Text::PreferredWidth() const {
    return MeasureText(GetFont(), text, fontSize, lineSpacing, fontStyle == FontStyle::Bold).x;
}
float Text::PreferredHeight() const {
    return MeasureText(GetFont(), text, fontSize, lineSpacing, fontStyle == FontStyle::Bold).y;
}

const TextLayoutResult& Text::Layout() const {
    LayoutText(GetFont(), text, Settings(), layout_);
    return layout_;
}

namespace {
// Bit for bit, so a cached result is only reused for inputs that give it exactly.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool Text::DrawKey::operator==(const DrawKey& o) const {
    return font == o.font && SameBits(fontSize, o.fontSize) && fontStyle == o.fontStyle && alignment == o.alignment &&
           horizontalOverflow == o.horizontalOverflow && verticalOverflow == o.verticalOverflow &&
           SameBits(lineSpacing, o.lineSpacing) && SameBits(color, o.color) && SameBits(outlineWidth, o.outlineWidth) &&
           SameBits(outlineColor, o.outlineColor) && SameBits(context, o.context);
}

void Text::Populate(const GraphicContext& cx, Draw2DList& out) const {
    const Color c = color * cx.tint;
    if (text.empty() || c.a <= 0.0f) return;
    Font& f = GetFont();
    DrawKey key;
    key.font = &f;
    key.fontSize = fontSize;
    key.fontStyle = fontStyle;
    key.alignment = alignment;
    key.horizontalOverflow = horizontalOverflow;
    key.verticalOverflow = verticalOverflow;
    key.lineSpacing = lineSpacing;
    key.color = color;
    key.outlineWidth = outlineWidth;
    key.outlineColor = outlineColor;
    key.context = cx;
    const bool bold = fontStyle == FontStyle::Bold;
    // Raster at the size the label covers on screen so one atlas texel is about one pixel.
    const int pixelSize = std::max(1, int(std::lround(fontSize * cx.scaleFactor)));
    DrawCache& cache = drawCache_;
    if (cache.valid && cache.key == key && cache.text == text) {
        if (!cache.hasGlyphs) return;
        // The page held is the font's page of this size (a held page is never dropped); new
        // glyphs or growth since change its revision.
        if (cache.page.texture && cache.page.texture->Revision() == cache.pageRevision) {
            for (const Quad2D& cached : cache.quads) out.Submit(cached);
            return;
        }
    }
    cache.valid = true;
    cache.key = key;
    cache.text = text;
    cache.quads.clear();
    cache.hasGlyphs = false;
    cache.page = {};

    TextSettings st;
    st.fontSize = fontSize;
    st.alignment = alignment;
    st.horizontalOverflow = horizontalOverflow;
    st.verticalOverflow = verticalOverflow;
    st.lineSpacing = lineSpacing;
    st.bold = bold;
    st.extents = cx.rect.Size();
    LayoutText(f, text, st, layout_);
    if (layout_.glyphs.empty()) return;
    cache.hasGlyphs = true;

    const float k = fontSize / float(pixelSize);  // canvas units per atlas pixel
    const TextureRef atlas = f.Atlas(pixelSize, st.bold);
    // Glyphs rastered below change the page (growing it moves every uv, so this frame's first
    // quads may be stale): keyed on the page as it was, the quads are made again next frame.
    cache.page = atlas;
    cache.pageRevision = atlas.texture ? atlas.texture->Revision() : 0;
    const bool axisAligned = cx.toScreen.ax.y == 0.0f && cx.toScreen.ay.x == 0.0f;
    const float top = cx.rect.y + cx.rect.height;
    auto emit = [&](vec2 shift, Color tint) {
        for (const PlacedGlyph& pg : layout_.glyphs) {
            const Glyph& g = f.GetGlyph(pg.codepoint, pixelSize, st.bold);
            if (g.empty) continue;
            UiRect r;
            r.x = cx.rect.x + pg.pen.x + g.bearing.x * k + shift.x;
            r.width = g.size.x * k;
            r.height = g.size.y * k;
            r.y = top - pg.pen.y + g.bearing.y * k - r.height + shift.y;
            Quad2D q;
            q.corners[0] = cx.toScreen.Apply({r.x, r.y + r.height});
            q.corners[1] = cx.toScreen.Apply({r.x + r.width, r.y + r.height});
            q.corners[2] = cx.toScreen.Apply({r.x + r.width, r.y});
            q.corners[3] = cx.toScreen.Apply({r.x, r.y});
            if (axisAligned) {
                // Snap to whole pixels so glyph texels land on pixels (crisp, no shimmer).
                const vec2 snap = glm::round(q.corners[0]) - q.corners[0];
                for (vec2& p : q.corners) p += snap;
            }
            q.uv[0] = {g.uv.x, g.uv.y};
            q.uv[1] = {g.uv.x + g.uv.z, g.uv.y};
            q.uv[2] = {g.uv.x + g.uv.z, g.uv.y + g.uv.w};
            q.uv[3] = {g.uv.x, g.uv.y + g.uv.w};
            q.color = tint;
            q.alphaMask = false;  // the atlas is white with coverage in alpha
            q.clip = cx.clip;
            q.texture = atlas;
            cache.quads.push_back(q);
            out.Submit(q);
        }
    };
    // The whole outline goes under the whole text, so no glyph's outline cuts into its neighbour.
    const Color outline = outlineColor * cx.tint;
    if (outlineWidth > 0.0f && outline.a > 0.0f) {
        static constexpr vec2 kSides[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        for (vec2 side : kSides) emit(side * outlineWidth, outline);
    }
    emit(vec2(0.0f), c);
}

}  // namespace hideout
