#pragma once
// Text layout shared by screen labels and 3D labels: line breaking (explicit newlines and word
// wrapping at a width), nine-way alignment, line spacing and vertical truncation. Works on font
// metrics only, so it runs headless. Units are whatever the font size is given in.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hideout {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

struct TextSettings {
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool bold = false;
    vec2 extents{0.0f};  // the box to lay out in; width <= 0 = no wrapping, height <= 0 = unbounded
};

struct PlacedGlyph {
    uint32_t codepoint = 0;
    vec2 pen{0};  // pen position on the baseline, from the box's top-left, y down
    int line = 0;
};

struct TextLine {
    int firstGlyph = 0, glyphCount = 0;
    float width = 0;     // advance width of the line (trailing spaces excluded)
    float baseline = 0;  // from the box's top, y down
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;  // drawable glyphs only (spaces and newlines dropped)
    std::vector<TextLine> lines;
    vec2 size{0};  // width of the widest line, height of the laid-out lines
};

// Lays `text` (UTF-8) out in the box. Reuses `out`'s storage.
void LayoutText(const Font& font, std::string_view text, const TextSettings& settings, TextLayoutResult& out);
// Size the text needs without wrapping (preferred width and height).
vec2 MeasureText(const Font& font, std::string_view text, float fontSize, float lineSpacing = 1.0f, bool bold = false);

}  // namespace hideout
