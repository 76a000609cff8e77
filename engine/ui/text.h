#pragma once
// Text: a label drawn from a font atlas. The atlas is rasterised at the label's size times the
// canvas scale factor, so the glyphs map about one to one onto window pixels.
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace hideout {

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // empty = the UI system's default font
    float fontSize = 40.0f;      // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    // An outline keeps a light label readable on a light backdrop: the text is drawn first in
    // `outlineColor` shifted by `outlineWidth` (canvas units) to each of eight sides, then in
    // `color` on top. 0 draws none.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Text does not catch presses unless asked (labels on buttons let the button take them).
    Text() { raycastTarget = false; }

    // The font in use (the default one when `font` is empty).
    Font& GetFont() const;
    // Size the text needs without wrapping, canvas units.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // Lays the text out in the current rect (canvas units, box top-left origin, y down).
    const TextLayoutResult& Layout() const;

    void Populate(const GraphicContext& context, Draw2DList& out) const override;

private:
    TextSettings Settings() const;
    mutable TextLayoutResult layout_;

    // The quads of the last Populate and everything they were made from, so an unchanged label
    // costs a comparison instead of a layout. Holding the atlas page also keeps it from being
    // dropped while the label lives, so a label shown again does not raster its glyphs again.
    struct DrawKey {
        const Font* font = nullptr;
        float fontSize = 0.0f;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
        float lineSpacing = 0.0f;
        Color color{0.0f};
        float outlineWidth = 0.0f;
        Color outlineColor{0.0f};
        GraphicContext context;
        bool operator==(const DrawKey& o) const;
    };
    struct DrawCache {
        bool valid = false;
        DrawKey key;
        std::string text;
        bool hasGlyphs = false;         // the layout placed glyphs (so the atlas page is in use)
        TextureRef page;                // that page, and its revision the quads were made against
        uint64_t pageRevision = 0;
        std::vector<Quad2D> quads;
    };
    mutable DrawCache drawCache_;
};

}  // namespace hideout
