#pragma once
// Font: a TrueType face rasterised with FreeType into glyph atlases, one atlas per pixel size, so
// text stays crisp whatever the window size (a label asks for its size times the canvas scale).
// Metrics for layout are the face's unhinted ones, so measuring and wrapping do not depend on the
// window size and work headless. When the file is missing or unreadable the font logs that once
// and uses the built-in vector font instead (ASCII only), so the game keeps running.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hideout {

// One rasterised glyph in an atlas. Pixel values are at the atlas's pixel size.
struct Glyph {
    vec2 size{0};       // bitmap size in pixels
    vec2 bearing{0};    // bitmap's left edge from the pen, and top edge above the baseline, pixels
    vec4 uv{0};         // x, y, w, h in atlas texture coordinates (v down)
    bool empty = true;  // nothing to draw (space, unknown glyph without a box)
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads a TrueType/OpenType file (and optionally a bold face). A missing or broken regular
    // face logs an error naming the file and returns the built-in font; a missing bold face logs a
    // warning and bold text is then drawn emboldened from the regular face.
    static std::shared_ptr<Font> Load(const std::string& path, const std::string& boldPath = "");
    // The built-in vector font (no file needed).
    static std::shared_ptr<Font> BuiltIn();

    bool IsBuiltIn() const;
    const std::string& Path() const { return path_; }

    // Layout metrics at `size` (the font size: pixels per em in canvas units).
    float Ascent(float size) const;      // above the baseline, positive
    float Descent(float size) const;     // below the baseline, positive
    float LineHeight(float size) const;  // baseline to baseline at line spacing 1
    float Advance(uint32_t codepoint, float size, bool bold = false) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;

    // Rasterised glyph at an integer pixel size, added to that size's atlas on first use.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize, bool bold = false);
    // The atlas texture of a pixel size: an Alpha8 texture, white with the glyph coverage as alpha.
    TextureRef Atlas(int pixelSize, bool bold = false);
    // Number of atlases kept (one per pixel size and style in use). An atlas unused for 120 frames
    // and not held elsewhere (a label holds the page it last drew with, a 3D label's material its
    // own) is dropped when another is built, and rebuilt when asked for again.
    size_t AtlasCount() const;

    struct Impl;

private:
    Font();
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

// Decodes one UTF-8 code point at `i` and advances `i`; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t& i);

}  // namespace hideout
