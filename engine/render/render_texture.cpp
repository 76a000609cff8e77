/*
 * Keeps the CPU-side description of a render target while the active backend holds its GPU
 * storage. The id links the two: destruction and Release report it to the backend, and Resize
 * raises the revision. Pixel reads try the backend first and otherwise produce an image filled
 * with the clear colour.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/render_backend.h"

namespace hideout {
namespace {
// The first id is 1 and none is handed out twice, so a new texture cannot be taken for a destroyed
// one.
uint64_t NextRenderTextureId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      depthBits_(depthBits),
      format_(format),
      id_(NextRenderTextureId()) {
    if (width <= 0 || height <= 0)
        Log::Warning(Str("RenderTexture of size ", width, "x", height, " made 1 pixel wide"));
    // 32 passes as it is; a value such as 8 becomes 24.
    if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32) {
        Log::Warning(Str("RenderTexture depth buffer of ", depthBits, " bits is not supported; using 24"));
        depthBits_ = 24;
    }
}

RenderTexture::~RenderTexture() { RenderBackend::NotifyRenderTextureDestroyed(id_); }

void RenderTexture::Release() {
    RenderBackend::NotifyRenderTextureDestroyed(id_);
    lastRenderedFrame = 0;
}

void RenderTexture::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Rises even when the size stays the same.
    ++revision_;
}

bool RenderTexture::ReadPixels(Texture& out) const {
    if (RenderBackend* b = RenderBackend::Active(); b && b->HasGpu() && b->ReadRenderTexture(*this, &out, nullptr))
        return true;
    out.Resize(width_, height_, clearColor);
    return false;
}

bool RenderTexture::ReadPixels(std::vector<float>& rgba) const {
    if (RenderBackend* b = RenderBackend::Active(); b && b->HasGpu() && b->ReadRenderTexture(*this, nullptr, &rgba))
        return true;
    // A 4x2 texture gives 32 floats.
    rgba.resize(size_t(width_) * size_t(height_) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c) rgba[i + size_t(c)] = clearColor[c];
    return false;
}

}  // namespace hideout
