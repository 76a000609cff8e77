#pragma once
// Textures as the game sees them. A Texture holds its pixels on the CPU (always, so headless
// runs and tests can read them) and is uploaded to the GPU by the renderer when `revision`
// changes. A PNG loaded while no GPU renderer is alive (headless) is read when its pixels are
// first asked for: its size is known from the file's header, and a run that never draws it never
// decodes it. Pixels are RGBA8, or one alpha byte each for coverage masks such as glyph atlases
// (sampled as white with that alpha, at a quarter of the memory). Render textures are GPU targets that cameras draw
// into (see render_texture.h).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hideout {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };
enum class TextureFormat { RGBA8, Alpha8 };

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color(1.0f), TextureFormat format = TextureFormat::RGBA8);
    ~Texture();
    // Copies share no GPU storage: the copy uploads its own.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    // Loads a PNG; nullptr (logged, naming the file) when it is missing or unreadable.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    // The same, reading the pixels now or when they are first asked for.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, bool readNow);
    bool SavePng(const std::string& path) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    // Rows top to bottom, BytesPerPixel() bytes a pixel (RGBA, or alpha alone).
    std::vector<uint8_t>& Pixels() {
        EnsurePixels();
        return pixels_;
    }
    const std::vector<uint8_t>& Pixels() const {
        EnsurePixels();
        return pixels_;
    }
    // An Alpha8 texture reads as white with its alpha and stores only the alpha it is given.
    Color GetPixel(int x, int y) const;
    // Inline: textures made in code set every pixel.
    void SetPixel(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        EnsurePixels();
        const size_t i = size_t(y) * size_t(width_) + size_t(x);
        MarkChanged();
        if (format_ == TextureFormat::Alpha8) {
            pixels_[i] = ToByte(c.a);
            return;
        }
        uint8_t* p = &pixels_[i * 4];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
    }
    // lround(clamp(v, 0, 1) * 255) without the library call: for a float x >= 0, x + 0.5 is exact
    // in double, so truncating it rounds half away from zero as lround does. NaN gives 0, as
    // lround's out-of-range result does once narrowed to a byte.
    static uint8_t ToByte(float v) {
        const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        return x >= 0.0f ? uint8_t(int(double(x) + 0.5)) : uint8_t(0);
    }
    void Fill(Color c);
    void Resize(int width, int height, Color fill = Color(0.0f));
    // Adds transparent rows at the bottom, keeping the pixels there are (no-op if not taller).
    void GrowHeight(int height);
    // Call after changing pixels so the renderer uploads them again.
    void MarkChanged() { ++revision_; }
    uint64_t Revision() const { return revision_; }
    // Unique id of this texture for GPU caches.
    uint64_t Id() const { return id_; }

    std::string name;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;

    // Renderer-owned GPU handle (0 = not uploaded); the null backend leaves it 0.
    uint32_t gpuHandle = 0;
    uint64_t gpuRevision = 0;

private:
    void EnsurePixels() const {
        if (!pendingPng_.empty()) ReadPendingPng();
    }
    void ReadPendingPng() const;

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    mutable std::vector<uint8_t> pixels_;
    mutable std::string pendingPng_;  // a PNG whose pixels are read when first needed
    uint64_t revision_ = 1;
    uint64_t id_ = NextId();
    static uint64_t NextId();
};

class RenderTexture;

// What a 2D quad or a material samples: a CPU texture, a render texture, or nothing (white).
struct TextureRef {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    bool Empty() const { return !texture && !renderTexture; }
};

}  // namespace hideout
