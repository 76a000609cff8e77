/*
 * Keeps an image as a CPU byte array, fills it from code or from a PNG through stb, and writes it
 * back out as PNG. Either the pixel array matches width, height and bytes per pixel, or a pending
 * path names the PNG that will fill it. Code that touches the pixels goes through EnsurePixels
 * first, which decodes that file once. Edits made by the methods here raise the revision so the
 * renderer can tell that its uploaded copy is stale.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/render_backend.h"

// Private copies of the stb implementations, so no other module's copy can clash with them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace hideout {
// Counting starts at 1, so 0 is not handed out as an id.
uint64_t Texture::NextId() {
    static uint64_t next = 0;
    return ++next;
}

Texture::Texture(int width, int height, Color fill, TextureFormat format) : format_(format) {
    Resize(width, height, fill);
}

Texture::~Texture() {
    // A texture that was never uploaded has handle 0, and the backend has nothing to hear about
    // it.
    if (gpuHandle) RenderBackend::NotifyTextureDestroyed(id_);
}

// Id, revision and GPU handle are left out of the list, so the copy starts with its own id and no
// upload. Going through Pixels() decodes a source that is still pending.
Texture::Texture(const Texture& o)
    : name(o.name),
      filter(o.filter),
      wrap(o.wrap),
      width_(o.width_),
      height_(o.height_),
      format_(o.format_),
      pixels_(o.Pixels()) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    // A path left here would make the next EnsurePixels overwrite the copied pixels with the old
    // PNG. The self-assignment check comes first because this line would otherwise drop the
    // texture's own unread file.
    pendingPng_.clear();
    name = o.name;
    filter = o.filter;
    wrap = o.wrap;
    width_ = o.width_;
    height_ = o.height_;
    format_ = o.format_;
    pixels_ = o.Pixels();
    // The id and GPU handle stay with this object, so only the new revision shows that its
    // contents were replaced.
    MarkChanged();
    return *this;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    const RenderBackend* backend = RenderBackend::Active();
    return LoadPng(path, backend && backend->HasGpu());
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, bool readNow) {
    int w = 0, h = 0, n = 0;
    if (!readNow) {
        // Nothing can show it yet: the header now (a file that is not a PNG is refused as ever),
        // the pixels when they are asked for.
        if (!stbi_info(path.c_str(), &w, &h, &n) || w <= 0 || h <= 0) {
            Log::Warning(
                Str("Texture '", path, "' could not be loaded (", stbi_failure_reason(), "); using a plain colour"));
            return nullptr;
        }
        auto t = std::make_shared<Texture>();
        t->width_ = w;
        t->height_ = h;
        t->pendingPng_ = path;
        const size_t slash = path.find_last_of('/');
        t->name = slash == std::string::npos ? path : path.substr(slash + 1);
        return t;
    }
    // The final 4 asks stb for RGBA whatever the file holds, which matches the default format; n
    // receives the file's own channel count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warning(
            Str("Texture '", path, "' could not be loaded (", stbi_failure_reason(), "); using a plain colour"));
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width_ = w;
    t->height_ = h;
    t->pixels_.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    const size_t slash = path.find_last_of('/');
    t->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return t;
}

void Texture::ReadPendingPng() const {
    // The path is taken and cleared before decoding, so the file is tried once even if it fails.
    // The explicit clear is needed because a moved-from string has unspecified contents.
    const std::string path = std::move(pendingPng_);
    pendingPng_.clear();
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    // Width and height were already given out from the header, so a file that now has another size
    // is rejected to keep the array in step with them.
    if (data && w == width_ && h == height_) {
        pixels_.assign(data, data + size_t(w) * size_t(h) * 4);
    } else {
        // Its header read when it was loaded; now it is gone or damaged: white, as a plain colour.
        Log::Warning(Str("Texture '", path, "' could not be read (",
                         data ? "its size changed" : stbi_failure_reason(), "); drawn as a plain colour"));
        pixels_.assign(size_t(width_) * size_t(height_) * 4, 255);
    }
    if (data) stbi_image_free(data);
}

bool Texture::SavePng(const std::string& path) const {
    if (width_ <= 0 || height_ <= 0) {
        Log::Warning(Str("Texture '", name, "' is empty; not saved to '", path, "'"));
        return false;
    }
    EnsurePixels();
    std::vector<uint8_t> expanded;
    const uint8_t* rgba = pixels_.data();
    // The PNG is always written as four channels, so a mask is widened first: a coverage byte of
    // 128 becomes 255, 255, 255, 128.
    if (format_ == TextureFormat::Alpha8) {
        expanded.resize(pixels_.size() * 4);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            expanded[i * 4] = expanded[i * 4 + 1] = expanded[i * 4 + 2] = 255;
            expanded[i * 4 + 3] = pixels_[i];
        }
        rgba = expanded.data();
    }
    if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba, width_ * 4)) {
        Log::Warning(Str("Could not write PNG '", path, "'"));
        return false;
    }
    return true;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0.0f);
    EnsurePixels();
    // Row-major index: at width 4, pixel (1, 2) is number 9, which starts at byte 36 in RGBA8.
    const size_t i = size_t(y) * size_t(width_) + size_t(x);
    if (format_ == TextureFormat::Alpha8) return Color(1.0f, 1.0f, 1.0f, pixels_[i] / 255.0f);
    const uint8_t* p = &pixels_[i * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}


void Texture::Fill(Color c) {
    EnsurePixels();
    MarkChanged();
    if (format_ == TextureFormat::Alpha8) {
        std::fill(pixels_.begin(), pixels_.end(), ToByte(c.a));
        return;
    }
    const uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    if (b[0] == b[1] && b[1] == b[2] && b[2] == b[3]) {  // white, black, clear: one byte throughout
        std::fill(pixels_.begin(), pixels_.end(), b[0]);
        return;
    }
    // Copying the four bytes through an integer keeps them in memory order on any byte order.
    uint32_t pattern;
    std::memcpy(&pattern, b, 4);
    for (size_t i = 0; i + 4 <= pixels_.size(); i += 4) std::memcpy(&pixels_[i], &pattern, 4);
}

void Texture::Resize(int width, int height, Color fill) {
    // The new size and fill replace whatever the pending file would have supplied.
    pendingPng_.clear();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const size_t bytes = size_t(width_) * size_t(height_) * size_t(BytesPerPixel());
    // A uniform fill (white, black, clear: how textures made in code start) is written once.
    const uint8_t a = ToByte(fill.a);
    if (format_ == TextureFormat::Alpha8 || (ToByte(fill.r) == a && ToByte(fill.g) == a && ToByte(fill.b) == a)) {
        pixels_.assign(bytes, a);
        MarkChanged();
        return;
    }
    // Fill only overwrites bytes that exist, so the array gets its size first. Fill also marks the
    // change.
    pixels_.assign(bytes, 0);
    Fill(fill);
}

void Texture::GrowHeight(int height) {
    if (height <= height_) return;
    // This has to run before the height changes, or a pending PNG would fail its size check and
    // come out white.
    EnsurePixels();
    // Rows are stored top to bottom at a fixed width, so the old pixels stay where they are.
    height_ = height;
    pixels_.resize(size_t(width_) * size_t(height_) * size_t(BytesPerPixel()), 0);
    MarkChanged();
}

}  // namespace hideout
