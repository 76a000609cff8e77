/*
 * Places the glyphs of a UTF-8 string in a box. LayoutText decodes the text into codes with
 * advances and kerning, breaks them into left-aligned lines, drops lines that do not fit and then
 * shifts the rest for alignment. MeasureText runs the same path with wrapping and truncation off
 * and keeps just the size. Both use static buffers, so calls must stay on one thread.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/font.h"

namespace hideout {

namespace {

struct Code {
    uint32_t cp;
    float advance;
    float kern;  // kerning with the previous code point: moves this glyph, not the next
};

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

void LayoutText(const Font& font, std::string_view text, const TextSettings& st, TextLayoutResult& out) {
    out.glyphs.clear();
    out.lines.clear();
    out.size = vec2(0.0f);
    if (text.empty() || st.fontSize <= 0.0f) return;

    static std::vector<Code> codes;  // main-thread scratch, reused between calls
    codes.clear();
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t c = DecodeUtf8(text, i);
        // Skipped without touching `prev`, so "\r\n" acts as a single newline.
        if (c == '\r') continue;
        if (c == '\t') c = ' ';
        float adv = 0.0f, kern = 0.0f;
        if (c != '\n') {
            adv = font.Advance(c, st.fontSize, st.bold);
            if (prev && prev != '\n') kern = font.Kerning(prev, c, st.fontSize);
        }
        codes.push_back({c, adv, kern});
        prev = c;
    }

    const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap && st.extents.x > 0.0f;
    // The slack keeps rounding from wrapping text in a box of exactly its measured width.
    const float maxWidth = st.extents.x + 1e-3f;
    const float ascent = font.Ascent(st.fontSize), descent = font.Descent(st.fontSize);
    const float lineStep = font.LineHeight(st.fontSize) * st.lineSpacing;

    auto emit = [&](size_t from, size_t to) {
        TextLine line;
        line.firstGlyph = int(out.glyphs.size());
        // With ascent 8 and step 12 the baselines fall at 8, 20 and 32.
        line.baseline = ascent + float(out.lines.size()) * lineStep;
        float x = 0.0f;
        for (size_t k = from; k < to; ++k) {
            const Code& c = codes[k];
            if (k > from) x += c.kern;  // a line starts flush, whatever came before the break
            if (!IsSpace(c.cp)) {
                out.glyphs.push_back({c.cp, {x, line.baseline}, int(out.lines.size())});
                // Set at visible glyphs only, so trailing spaces do not push centred or
                // right-aligned lines sideways.
                line.width = x + c.advance;
            }
            x += c.advance;
        }
        line.glyphCount = int(out.glyphs.size()) - line.firstGlyph;
        out.lines.push_back(line);
    };

    size_t start = 0;
    float x = 0.0f;
    ptrdiff_t lastSpace = -1;
    for (size_t i = 0; i < codes.size(); ++i) {
        const Code& c = codes[i];
        if (c.cp == '\n') {
            emit(start, i);
            start = i + 1;
            x = 0.0f;
            lastSpace = -1;
            continue;
        }
        const float kern = i > start ? c.kern : 0.0f;
        // Spaces may hang past the edge without causing a break. The i > start test gives a glyph
        // wider than the box its own line instead of emitting an empty one before it.
        if (wrap && !IsSpace(c.cp) && i > start && x + kern + c.advance > maxWidth) {
            // With advances of 10, no kerning and a width of 45, "ab cd" overflows at 'd' (40 +
            // 10): "ab" is emitted, start moves to 'c' and x is measured again as 10.
            if (lastSpace >= ptrdiff_t(start)) {
                // Break at the last space; the space itself is consumed.
                emit(start, size_t(lastSpace));
                start = size_t(lastSpace) + 1;
            } else {
                // A word wider than the box breaks between characters.
                emit(start, i);
                start = i;
            }
            lastSpace = -1;
            x = 0.0f;
            for (size_t k = start; k < i; ++k) x += codes[k].advance + (k > start ? codes[k].kern : 0.0f);
        }
        if (IsSpace(c.cp)) lastSpace = ptrdiff_t(i);
        x += (i > start ? c.kern : 0.0f) + c.advance;
    }
    // Runs even when nothing is left, so text ending in a newline gets an empty last line that
    // counts towards the height.
    emit(start, codes.size());

    // Vertical truncation keeps only the lines that fit entirely in the box.
    if (st.verticalOverflow == VerticalWrapMode::Truncate && st.extents.y > 0.0f) {
        size_t keep = 0;
        while (keep < out.lines.size() && out.lines[keep].baseline + descent <= st.extents.y + 1e-3f) ++keep;
        if (keep < out.lines.size()) {
            // The first dropped line's firstGlyph equals the number of glyphs in the kept lines;
            // it must be read before the lines are cut.
            out.glyphs.resize(keep ? size_t(out.lines[keep].firstGlyph) : 0);
            out.lines.resize(keep);
        }
    }
    // Reached when not even the first line fits; size stays zero.
    if (out.lines.empty()) return;

    float widest = 0.0f;
    for (const TextLine& l : out.lines) widest = std::max(widest, l.width);
    const float height = ascent + descent + float(out.lines.size() - 1) * lineStep;
    out.size = {widest, height};

    const int a = int(st.alignment);
    // Relies on the order of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // Negative when the text is taller than the box, so it spills out evenly for middle rows and
    // upwards for lower ones. With zero extents the text aligns about the box origin.
    const float dy = row == 0 ? 0.0f : (row == 1 ? (st.extents.y - height) * 0.5f : st.extents.y - height);
    for (TextLine& l : out.lines) {
        const float dx = column == 0 ? 0.0f : (column == 1 ? (st.extents.x - l.width) * 0.5f : st.extents.x - l.width);
        l.baseline += dy;
        for (int g = l.firstGlyph; g < l.firstGlyph + l.glyphCount; ++g) {
            out.glyphs[size_t(g)].pen.x += dx;
            out.glyphs[size_t(g)].pen.y += dy;
        }
    }
}

vec2 MeasureText(const Font& font, std::string_view text, float fontSize, float lineSpacing, bool bold) {
    TextSettings st;
    st.fontSize = fontSize;
    st.lineSpacing = lineSpacing;
    st.bold = bold;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    static TextLayoutResult scratch;
    LayoutText(font, text, st, scratch);
    return scratch.size;
}

}  // namespace hideout
