/*
 * Turns a string into one textured quad per visible glyph and keeps that geometry in step with the
 * public fields. Awake creates the mesh and material, attaches both to the renderer and runs the
 * first build. After that LateUpdate calls Refresh each frame, which compares the fields with the
 * built copies and returns early when they match. A rebuild measures the block, lays out the
 * glyphs inside it, then refills the mesh and sets the atlas texture.
 */
#include "engine/ui/text_mesh.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace hideout {

// Refresh compares the address returned here, so replacing the default font also rebuilds labels
// whose own font is empty.
Font& TextMesh::UsedFont() const { return font ? *font : *UiSystem::Get(GetWorld()).DefaultFont(); }

MeshRenderer* TextMesh::GetRenderer() const { return GetGameObject()->GetComponent<MeshRenderer>(); }

void TextMesh::Awake() {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "text mesh";
    mesh_->MarkDynamic();
    MeshRenderer* r = GetRenderer();
    if (!r) r = GetGameObject()->AddComponent<MeshRenderer>();
    r->mesh = mesh_;
    material_ = Material::Create("Unlit");
    material_->name = "text mesh";
    material_->blend = BlendMode::Alpha;
    material_->renderQueue = RenderQueue::Transparent;
    material_->depthWrite = false;
    material_->cull = CullMode::Off;  // readable from both sides
    r->SetSharedMaterial(material_);
    Refresh();
}

void TextMesh::LateUpdate() { Refresh(); }

void TextMesh::Refresh() {
    // Before Awake there is no mesh, so an early call does nothing and Awake builds later.
    if (!mesh_) return;
    Font& f = UsedFont();
    const int style = int(fontStyle);
    // The built font starts as null, which no real font's address equals, so the first call gets
    // past this test.
    if (text == builtText_ && &f == builtFont_ && characterSize == builtSize_ && fontSize == builtPixels_ &&
        lineSpacing == builtSpacing_ && int(anchor) == builtAnchor_ && int(alignment) == builtAlignment_ &&
        style == builtStyle_ && color == builtColor_)
        return;
    builtText_ = text;
    builtFont_ = &f;
    builtSize_ = characterSize;
    builtPixels_ = fontSize;
    builtSpacing_ = lineSpacing;
    builtAnchor_ = int(anchor);
    builtAlignment_ = int(alignment);
    builtStyle_ = style;
    builtColor_ = color;

    const bool bold = fontStyle == FontStyle::Bold;
    size_ = MeasureText(f, text, characterSize, lineSpacing, bold);
    TextSettings st;
    st.fontSize = characterSize;
    st.lineSpacing = lineSpacing;
    st.bold = bold;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    // The measured size serves as the layout box, so centre and right alignment work against the
    // block's own width.
    st.extents = size_;
    st.alignment = alignment == Alignment::Left     ? TextAnchor::UpperLeft
                   : alignment == Alignment::Center ? TextAnchor::UpperCenter
                                                    : TextAnchor::UpperRight;
    LayoutText(f, text, st, layout_);

    const int px = std::max(1, fontSize);
    // With characterSize 1 and fontSize 64, k is 1/64, so a glyph 32 pixels wide spans 0.5 units.
    const float k = characterSize / float(px);  // local units per atlas pixel
    const int a = int(anchor);
    // The anchor value splits into column (a % 3) and row (a / 3): 4 gives 1 and 1, half the width
    // and half the height.
    const vec2 origin(float(a % 3) * size_.x * 0.5f, float(a / 3) * size_.y * 0.5f);  // from the block's top-left

    Mesh& m = *mesh_;
    m.vertices.clear();
    m.uv.clear();
    m.colors.clear();
    m.normals.clear();
    m.indices.clear();
    for (const PlacedGlyph& pg : layout_.glyphs) {
        const Glyph& g = f.GetGlyph(pg.codepoint, px, bold);
        if (g.empty) continue;
        const float left = pg.pen.x + g.bearing.x * k - origin.x;
        // Pen y grows downward and mesh y upward, hence the subtraction: origin 0.5, pen 0.8 and
        // scaled bearing 0.7 put the top at 0.4.
        const float top = origin.y - (pg.pen.y - g.bearing.y * k);
        const float right = left + g.size.x * k, bottom = top - g.size.y * k;
        const uint32_t base = uint32_t(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {{left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}});
        // Mesh texture coordinates run v up (the atlas rects are v down).
        const float vTop = 1.0f - g.uv.y, vBottom = 1.0f - (g.uv.y + g.uv.w);
        m.uv.insert(m.uv.end(),
                    {{g.uv.x, vTop}, {g.uv.x + g.uv.z, vTop}, {g.uv.x + g.uv.z, vBottom}, {g.uv.x, vBottom}});
        for (int i = 0; i < 4; ++i) {
            m.colors.push_back(color);
            m.normals.push_back({0, 0, -1});
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m.RecalculateBounds();
    m.MarkChanged();
    // Uses the same px and bold as GetGlyph above, since the quads' uv rects refer to that atlas.
    material_->SetMainTexture(f.Atlas(px, bold));
}

}  // namespace hideout
