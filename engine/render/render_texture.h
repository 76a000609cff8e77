#pragma once
// RenderTexture: a GPU colour target (with an optional depth buffer) that cameras and immediate
// draws render into, and that materials sample. Created on the GPU lazily by the renderer;
// headless (null renderer) it is bookkeeping only and reads back as its clear colour.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hideout {

// The half-float formats are the ones GLES 3.0 filters linearly without an extension; the 32-bit
// ones keep full precision but are sampled nearest where the driver cannot filter them.
enum class RenderTextureFormat {
    RGBA8,      // 8 bits per channel with alpha
    RGBAFloat,  // 32-bit float per channel
    RFloat,     // one 32-bit float channel (depth images)
    RGBAHalf,   // 16-bit float per channel, always filterable
    RHalf,      // one 16-bit float channel, always filterable
};

class RenderTexture {
public:
    // depthBits: 0 (none), 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::RGBA8);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24,
                                                 RenderTextureFormat format = RenderTextureFormat::RGBA8) {
        return std::make_shared<RenderTexture>(width, height, depthBits, format);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int DepthBits() const { return depthBits_; }
    RenderTextureFormat Format() const { return format_; }
    bool IsFloat() const { return format_ != RenderTextureFormat::RGBA8; }
    // 32-bit float channels: linear filtering of these is optional on GLES 3.0.
    bool IsFullFloat() const {
        return format_ == RenderTextureFormat::RGBAFloat || format_ == RenderTextureFormat::RFloat;
    }
    uint64_t Id() const { return id_; }
    // Frees the GPU storage; the next use creates it again.
    void Release();
    // Changes the size (contents are lost).
    void Resize(int width, int height);

    // Reads the pixels back (rows top to bottom). False when the renderer has no GPU or the
    // texture was never drawn; the output then holds the clear colour.
    bool ReadPixels(Texture& out) const;
    // RGBA floats, 4 per pixel, rows top to bottom.
    bool ReadPixels(std::vector<float>& rgba) const;

    std::string name;
    // How materials sample it. Linear by default; a 32-bit float format falls back to nearest on a
    // driver that cannot filter it (logged once). Depth images that are compared, not blended,
    // should ask for Nearest.
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    // Colour of a fresh or released texture when read back without a GPU.
    Color clearColor{0, 0, 0, 0};

    // Backend bookkeeping: bumps when the size or format changes.
    uint64_t Revision() const { return revision_; }
    // Frame number of the last draw into it (0 = never).
    uint64_t lastRenderedFrame = 0;

private:
    int width_, height_, depthBits_;
    RenderTextureFormat format_;
    uint64_t id_;
    uint64_t revision_ = 1;
};

}  // namespace hideout
