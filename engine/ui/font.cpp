/*
 * Measures text and supplies glyph images, from font files through FreeType or from the built-in
 * vector font. Metrics are kept as fractions of the em and scaled by the requested size, so
 * measuring needs no atlas. GetGlyph rasterises a glyph on first use, packs it into the atlas page
 * for its pixel size and weight, and returns the cached entry afterwards. Pages grow taller when
 * full and are dropped once idle. A font without a regular face is the built-in one, and that test
 * picks the path throughout.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include "engine/core/log.h"
#include "engine/core/world.h"

// The built-in font: stb's vector glyphs, rasterised into the same kind of atlas.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_easy_font.h>
#ifdef __clang__
#pragma clang diagnostic pop
#else
#pragma GCC diagnostic pop
#endif

namespace hideout {

// Decodes the character at `i`, which must be inside `s`, and moves `i` past it. Malformed input
// gives U+FFFD and still advances by at least one byte, so a loop over the text always ends.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text consumes all that is left.
    if (i + size_t(len) > s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Stops at the offending byte rather than after it, so a valid character that follows
            // a broken sequence is still read.
            i += size_t(k);
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, the
        // euro sign.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += size_t(len);
    return cp;
}

namespace {

// Empty pixels kept around each glyph, so linear filtering does not blend in its neighbours.
constexpr int kPad = 1;
constexpr int kFirstAtlasSize = 64;  // smallest side of a new atlas
constexpr int kMaxAtlasSize = 4096;
// Frames an atlas may go unused before it is dropped (2 s at 60 frames per second): long enough
// for a label that blinks, short enough that the atlases of a window size left behind go soon.
constexpr uint64_t kIdleFrames = 120;

// Without a current world the frame is 0, so no page ever counts as idle.
uint64_t CurrentFrame() { return World::HasCurrent() ? World::Current().time.frameCount : 0; }

// Built-in font units: glyphs are drawn on a 10-unit em with the baseline 7 units down.
constexpr float kBuiltInEm = 10.0f, kBuiltInAscent = 8.0f, kBuiltInDescent = 3.0f, kBuiltInLine = 12.0f,
                kBuiltInBaseline = 7.0f;

// Started once, on first use, and shared by all fonts. A failed start is remembered as null, and
// OpenFace then refuses every face.
FT_Library SharedLibrary() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("Font: FreeType failed to start; text uses the built-in font");
            return FT_Library(nullptr);
        }
        return l;
    }();
    return lib;
}

// One rasterised glyph, rows from the top down, one coverage byte per pixel. `bearing` leads from
// the pen position on the baseline to the left edge (x) and up to the top edge (y).
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
    vec2 bearing{0};
};

}  // namespace

struct Font::Impl {
    // One atlas for a pixel size and weight. Glyphs are packed in rows: penX and penY mark the
    // next free spot, and rowHeight is the tallest glyph of the current row.
    struct Page {
        std::shared_ptr<Texture> texture;
        int penX = kPad, penY = kPad, rowHeight = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
        std::unordered_map<uint32_t, glm::ivec4> rects;  // pixel rects, to refresh uvs on growth
        uint64_t lastUsedFrame = 0;
    };

    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
    std::vector<uint8_t> regularData, boldData;            // FreeType reads faces from memory we keep
    // Mutable because the const measuring calls fill it; the values do not depend on size, so one
    // entry serves them all.
    mutable std::unordered_map<uint64_t, float> advances;  // (codepoint, bold) -> em fraction
    std::unordered_map<int, Page> pages;                   // key = pixelSize * 2 + bold

    // Runs before the data vectors are destroyed, which the faces still read from.
    ~Impl() {
        if (regular) FT_Done_Face(regular);
        if (bold) FT_Done_Face(bold);
    }

    // Falls back to 2048 when the face reports no em size, so the metrics never divide by zero.
    float Em(FT_Face f) const { return float(f->units_per_EM ? f->units_per_EM : 2048); }

    float AdvanceEm(uint32_t cp, bool wantBold) const {
        // The lowest bit holds the weight: 'A' (65) is 130 in regular and 131 in bold.
        const uint64_t key = (uint64_t(cp) << 1) | (wantBold ? 1u : 0u);
        if (auto it = advances.find(key); it != advances.end()) return it->second;
        float adv = 0.0f;
        if (!regular) {
            char s[2] = {char(cp >= 32 && cp < 127 ? cp : '?'), 0};
            adv = float(stb_easy_font_charinfo[s[0] - 32].advance & 15) / kBuiltInEm;
            if (wantBold) adv += 1.0f / kBuiltInEm;
        } else {
            FT_Face f = (wantBold && bold) ? bold : regular;
            FT_Fixed a = 0;
            FT_Get_Advance(f, FT_Get_Char_Index(f, cp), FT_LOAD_NO_SCALE, &a);
            adv = float(a) / Em(f);
            if (wantBold && !bold) adv += 1.0f / 24.0f;  // synthetic emboldening widens glyphs
        }
        advances.emplace(key, adv);
        return adv;
    }

    // Draws a built-in glyph from the boxes stb produces, scaled from the 10-unit em to `px`. Bold
    // widens each box to the right by half a unit: at 20 px a unit is 2 pixels, so boxes grow by
    // 1.
    Bitmap RasterBuiltIn(uint32_t cp, int px, bool wantBold) const {
        Bitmap bm;
        if (cp < 33 || cp > 126) cp = (cp == 32) ? 32 : '?';
        if (cp == 32) return bm;
        char s[2] = {char(cp), 0};
        static char verts[4096];
        const int quads = stb_easy_font_print(0, 0, s, nullptr, verts, sizeof verts);
        const float k = float(px) / kBuiltInEm;
        const float grow = wantBold ? k * 0.5f : 0.0f;
        vec2 mn(1e9f), mx(-1e9f);
        std::vector<vec4> boxes;
        for (int q = 0; q < quads; ++q) {
            vec2 a(1e9f), b(-1e9f);
            for (int v = 0; v < 4; ++v) {
                // Each stb vertex takes 16 bytes, starting with x and y as floats, and four
                // vertices make one box.
                const float* f = reinterpret_cast<const float*>(verts + (q * 4 + v) * 16);
                a = glm::min(a, vec2(f[0], f[1]) * k);
                b = glm::max(b, vec2(f[0], f[1]) * k);
            }
            b.x += grow;
            boxes.push_back({a.x, a.y, b.x, b.y});
            mn = glm::min(mn, a);
            mx = glm::max(mx, b);
        }
        if (boxes.empty()) return bm;
        // Snapped down to whole pixels, so the boxes keep their fractional position inside the
        // bitmap.
        const float ox = std::floor(mn.x), oy = std::floor(mn.y);
        bm.width = int(std::ceil(mx.x) - ox);
        bm.height = int(std::ceil(mx.y) - oy);
        bm.coverage.assign(size_t(bm.width * bm.height), 0);
        // Exact area coverage of the boxes per pixel (they do not overlap much; clamp the sum).
        for (int y = 0; y < bm.height; ++y)
            for (int x = 0; x < bm.width; ++x) {
                float cov = 0.0f;
                for (const vec4& bx : boxes) {
                    const float w = std::min(bx.z - ox, float(x + 1)) - std::max(bx.x - ox, float(x));
                    const float h = std::min(bx.w - oy, float(y + 1)) - std::max(bx.y - oy, float(y));
                    if (w > 0 && h > 0) cov += w * h;
                }
                // A pixel half covered by one box gets 0.5 * 255 + 0.5, stored as 128.
                bm.coverage[size_t(y * bm.width + x)] = uint8_t(std::min(cov, 1.0f) * 255.0f + 0.5f);
            }
        // The box coordinates grow downwards, so the height above the baseline is the baseline
        // minus the top: at 20 px, 14 - oy.
        bm.bearing = {ox, kBuiltInBaseline * k - oy};
        return bm;
    }

    Bitmap RasterFreeType(uint32_t cp, int px, bool wantBold) const {
        Bitmap bm;
        FT_Face f = (wantBold && bold) ? bold : regular;
        // The size is state of the shared face, so it is set again before every load.
        FT_Set_Pixel_Sizes(f, 0, FT_UInt(px));
        if (FT_Load_Char(f, cp, FT_LOAD_TARGET_LIGHT) != 0) return bm;
        FT_GlyphSlot slot = f->glyph;
        // Without a bold face the outline is thickened, which must happen between loading and
        // rendering. The strength is in 1/64 pixel: 48 px gives 128, or 2 pixels, matching the
        // 1/24 em that AdvanceEm adds.
        if (wantBold && !bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&slot->outline, FT_Pos(px * 64 / 24));
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return bm;
        const FT_Bitmap& b = slot->bitmap;
        bm.width = int(b.width);
        bm.height = int(b.rows);
        bm.coverage.resize(size_t(bm.width * bm.height));
        // Copied row by row because `pitch` may exceed the width, and because the next load reuses
        // the slot's buffer.
        for (int y = 0; y < bm.height; ++y)
            for (int x = 0; x < bm.width; ++x) bm.coverage[size_t(y * bm.width + x)] = b.buffer[y * b.pitch + x];
        bm.bearing = {float(slot->bitmap_left), float(slot->bitmap_top)};
        return bm;
    }

    // Finds or creates the page and marks it used in this frame, which is what keeps it from being
    // dropped.
    Page& PageFor(int px, bool wantBold) {
        const int key = px * 2 + (wantBold ? 1 : 0);
        const uint64_t frame = CurrentFrame();
        auto it = pages.find(key);
        if (it != pages.end()) {
            it->second.lastUsedFrame = frame;
            return it->second;
        }
        DropIdlePages(frame);
        Page& p = pages[key];
        p.lastUsedFrame = frame;
        // Room for about four glyphs a row; it grows taller as glyphs are added. Most sizes draw
        // only a few glyphs, and each window size needs atlases of its own, so they start small.
        int width = kFirstAtlasSize;
        while (width < px * 4 && width < kMaxAtlasSize / 2) width *= 2;
        // At 40 px a row wants 160 pixels, so the width goes from 64 through 128 to 256. It never
        // passes 2048, and the height starts at 64 for every size.
        p.texture = std::make_shared<Texture>(width, kFirstAtlasSize, Color(0.0f), TextureFormat::Alpha8);
        p.texture->name = "font atlas " + std::to_string(px) + (wantBold ? " bold" : "");
        p.texture->filter = TextureFilter::Linear;
        return p;
    }

    // Every window size and every label size ever drawn would otherwise keep its atlas for the
    // whole run. Only atlases unused for a while and held by nothing else (a 3D label's material,
    // a draw list) go, so glyphs looked up this frame stay valid.
    void DropIdlePages(uint64_t frame) {
        for (auto it = pages.begin(); it != pages.end();) {
            // A page last used in frame 100 can go from frame 221 on, but only when another page
            // is being created. A use count of 1 means that the page itself is the sole holder.
            if (frame > it->second.lastUsedFrame + kIdleFrames && it->second.texture.use_count() == 1)
                it = pages.erase(it);
            else
                ++it;
        }
    }

    // Texture coordinates are fractions of the atlas, so growth changes them: a glyph at row 32
    // moves from 0.5 to 0.25 when the height goes from 64 to 128. Entries are updated in place, so
    // references to them see the new values.
    void RefreshUvs(Page& p) {
        const float w = float(p.texture->Width()), h = float(p.texture->Height());
        for (auto& [cp, g] : p.glyphs) {
            const glm::ivec4 r = p.rects[cp];
            g.uv = {r.x / w, r.y / h, r.z / w, r.w / h};
        }
    }

    // Finds room for a w x h bitmap, growing the atlas (taller, then wider) when full.
    bool Place(Page& p, int w, int h, int& ox, int& oy) {
        for (;;) {
            Texture& t = *p.texture;
            // The current row is full: start the next one below its tallest glyph.
            if (p.penX + w + kPad > t.Width()) {
                p.penX = kPad;
                p.penY += p.rowHeight + kPad;
                p.rowHeight = 0;
            }
            if (p.penY + h + kPad <= t.Height() && w + 2 * kPad <= t.Width()) {
                ox = p.penX;
                oy = p.penY;
                p.penX += w + kPad;
                p.rowHeight = std::max(p.rowHeight, h);
                return true;
            }
            // Grow taller only, so rows already packed stay valid.
            const int nh = t.Height() * 2;
            // The height doubles from 64 up to 4096; after that the glyph finds no room and the
            // caller stores it without an image.
            if (nh > kMaxAtlasSize) return false;
            t.GrowHeight(nh);
            RefreshUvs(p);
        }
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

namespace {
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    // The error code overload reports a missing path as false instead of throwing, and directories
    // are turned away before opening.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    out.resize(size > 0 ? size_t(size) : 0);
    const size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
    std::fclose(f);
    // An empty or partly read file counts as a failure.
    return got == out.size() && !out.empty();
}

// FreeType does not copy the data, so the vector must stay alive and unchanged as long as the
// face. Bitmap-only faces are refused because the metrics here rely on scalable font units.
FT_Face OpenFace(const std::vector<uint8_t>& data) {
    FT_Library lib = SharedLibrary();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, data.data(), FT_Long(data.size()), 0, &face) != 0) return nullptr;
    if (!(face->face_flags & FT_FACE_FLAG_SCALABLE)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}
}  // namespace

// Always returns a usable font: a regular file that fails gives the built-in one, while a bold
// file that fails only costs the real bold face.
std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& boldPath) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    Impl& im = *font->impl_;
    // Read straight into the Impl, where the bytes live as long as the face that points at them.
    if (!ReadFile(path, im.regularData)) {
        Log::Error(Str("Font: cannot read font file '", path, "'; using the built-in font"));
        return BuiltIn();
    }
    im.regular = OpenFace(im.regularData);
    if (!im.regular) {
        Log::Error(Str("Font: '", path, "' is not a readable scalable font; using the built-in font"));
        return BuiltIn();
    }
    if (!boldPath.empty()) {
        if (ReadFile(boldPath, im.boldData)) im.bold = OpenFace(im.boldData);
        if (!im.bold)
            Log::Warning(
                Str("Font: cannot read bold font file '", boldPath, "'; bold text is emboldened from '", path, "'"));
    }
    return font;
}

std::shared_ptr<Font> Font::BuiltIn() {
    std::shared_ptr<Font> font(new Font());
    font->path_ = "<built-in>";
    return font;
}

bool Font::IsBuiltIn() const { return impl_->regular == nullptr; }

// Distance from the baseline up to the top of the line; the built-in font gives 0.8 of the size,
// so 16 at size 20.
float Font::Ascent(float size) const {
    if (!impl_->regular) return kBuiltInAscent / kBuiltInEm * size;
    return float(impl_->regular->ascender) / impl_->Em(impl_->regular) * size;
}

float Font::Descent(float size) const {
    if (!impl_->regular) return kBuiltInDescent / kBuiltInEm * size;
    // FreeType gives the descender as negative below the baseline; the sign is turned so that
    // Descent is a positive distance, as in the built-in case.
    return -float(impl_->regular->descender) / impl_->Em(impl_->regular) * size;
}

float Font::LineHeight(float size) const {
    if (!impl_->regular) return kBuiltInLine / kBuiltInEm * size;
    return float(impl_->regular->height) / impl_->Em(impl_->regular) * size;
}

float Font::Advance(uint32_t cp, float size, bool bold) const { return impl_->AdvanceEm(cp, bold) * size; }

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    FT_Face f = impl_->regular;
    if (!f || !FT_HAS_KERNING(f)) return 0.0f;
    FT_Vector k{0, 0};
    // Asked for in unscaled font units, so the result does not depend on the pixel size last set
    // on the face.
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_UNSCALED, &k) != 0)
        return 0.0f;
    return float(k.x) / impl_->Em(f) * size;
}

// Returns the cached glyph or makes it. The reference stays valid while other glyphs are added,
// until its page is dropped.
const Glyph& Font::GetGlyph(uint32_t cp, int pixelSize, bool bold) {
    // Sizes outside 1 to 512 share the page of the nearest limit; Atlas clamps alike, so both
    // reach the same page.
    pixelSize = std::clamp(pixelSize, 1, 512);
    Impl::Page& page = impl_->PageFor(pixelSize, bold);
    if (auto it = page.glyphs.find(cp); it != page.glyphs.end()) return it->second;
    const Bitmap bm =
        impl_->regular ? impl_->RasterFreeType(cp, pixelSize, bold) : impl_->RasterBuiltIn(cp, pixelSize, bold);
    Glyph g;
    int ox = 0, oy = 0;
    // Place may grow the texture, so the size used for the uv is read only afterwards.
    if (bm.width > 0 && bm.height > 0 && impl_->Place(page, bm.width, bm.height, ox, oy)) {
        Texture& t = *page.texture;
        auto& px = t.Pixels();
        // Coverage only: the atlas samples as white with it as alpha, so it is drawn like any
        // texture (colour x texel) on screen quads and on 3D label materials alike.
        for (int y = 0; y < bm.height; ++y)
            std::copy_n(&bm.coverage[size_t(y * bm.width)], size_t(bm.width), &px[size_t((oy + y) * t.Width() + ox)]);
        t.MarkChanged();
        g.size = {float(bm.width), float(bm.height)};
        g.bearing = bm.bearing;
        g.empty = false;
        // Stored as x, y, width and height in pixels; RefreshUvs recomputes the uv from it after
        // growth.
        page.rects[cp] = {ox, oy, bm.width, bm.height};
        g.uv = {float(ox) / t.Width(), float(oy) / t.Height(), float(bm.width) / t.Width(),
                float(bm.height) / t.Height()};
    }
    // Blank glyphs and those that found no room are stored as well, so they are not rasterised
    // again on every lookup.
    return page.glyphs.emplace(cp, g).first->second;
}

TextureRef Font::Atlas(int pixelSize, bool bold) {
    TextureRef r;
    r.texture = impl_->PageFor(std::clamp(pixelSize, 1, 512), bold).texture;
    return r;
}

size_t Font::AtlasCount() const { return impl_->pages.size(); }

}  // namespace hideout
