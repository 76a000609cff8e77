#pragma once
// RenderBackend: what the render system asks of a graphics API. The render system does the
// bookkeeping (culling, sorting, particles, statistics) and hands the backend ready lists. For the
// null backend (headless), which draws nothing, it keeps the statistics without building the lists.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/draw2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"

namespace hideout {

class RenderTexture;

// Values every draw of one view shares (uniforms u_View, u_Projection, u_CameraPosition...).
struct ViewConstants {
    mat4 view{1.0f};
    mat4 projection{1.0f};
    vec3 cameraPosition{0.0f};
    vec3 lightDirection{0, -1, 0};  // direction the light travels
    Color lightColor{0.0f};         // colour times intensity; 0 = no light
    Color ambient{1.0f};
    Color fogColor{1.0f};
    vec4 fogParams{0.0f};  // start, end, density, mode (0 none, 1 linear, 2 exp, 3 exp2)
    float time = 0.0f;
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const Shader* shader = nullptr;  // the material's or the camera's replacement
    const MaterialPropertyBlock* rendererBlock = nullptr;
    const MaterialPropertyBlock* slotBlock = nullptr;
    mat4 model{1.0f};
    float sortDistance = 0.0f;  // squared distance to the camera
};

struct ParticleVertex {
    vec3 position;
    vec2 uv;
    Color color;
};

struct ViewTarget {
    const RenderTexture* texture = nullptr;   // nullptr = the screen
    int x = 0, y = 0, width = 0, height = 0;  // viewport in pixels, from the bottom-left
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    Color clearColor{0.0f};
};

class RenderBackend {
public:
    RenderBackend();
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // The most recently made backend that is still alive (render textures read back through it).
    static RenderBackend* Active();
    // GPU resources are freed through these when their owners go (any live backend drops them).
    static void NotifyMeshDestroyed(uint64_t id);
    static void NotifyTextureDestroyed(uint64_t id);
    static void NotifyRenderTextureDestroyed(uint64_t id);

    virtual bool HasGpu() const = 0;
    virtual void BeginFrame(int screenWidth, int screenHeight, Color clear) {}
    virtual void BeginView(const ViewTarget& target) {}
    virtual void DrawItems(const std::vector<DrawItem>& items, const ViewConstants& view) {}
    virtual void DrawParticles(const std::vector<ParticleVertex>& quads, const Material& material,
                               const ViewConstants& view) {}
    virtual void Draw2D(const Draw2DList& list, int screenWidth, int screenHeight) {}
    // Copies `source` into `dest` (a full-target quad), optionally through `material`.
    virtual void Blit(const TextureRef& source, const RenderTexture& dest, const Material* material) {}
    // Clears a render texture to a colour (and its depth to far).
    virtual void ClearTarget(const RenderTexture& target, Color color) {}
    // Reads the screen's current back buffer (rows top to bottom); with multisampling, the frame
    // resolved by the last EndFrame.
    virtual bool ReadScreen(Texture& out, int screenWidth, int screenHeight) { return false; }
    virtual bool ReadRenderTexture(const RenderTexture& rt, Texture* out8, std::vector<float>* outFloat) {
        return false;
    }
    virtual void EndFrame() {}
    // Samples per pixel the screen is drawn with (0: no multisampling).
    virtual int ScreenSamples() const { return 0; }
    // Share of the window's width and height the screen's 3D image is drawn at (the overlay is
    // always drawn at full size).
    virtual float ScreenScale() const { return 1.0f; }
    // From the next frame on: samples 0, 2 or 4 (up to what the driver offers) and a scale from
    // 0.25 to 1. The null backend ignores it.
    virtual void SetScreenQuality(int samples, float scale) {}

protected:
    virtual void OnMeshDestroyed(uint64_t id) {}
    virtual void OnTextureDestroyed(uint64_t id) {}
    virtual void OnRenderTextureDestroyed(uint64_t id) {}
};

// Does nothing on a GPU: headless runs and tests.
class NullRenderBackend final : public RenderBackend {
public:
    bool HasGpu() const override { return false; }
};

// OpenGL 3.3 core through libepoxy. Needs a current GL context when made and when used.
// screenSamples > 0 draws the screen multisampled (smooth edges) into a buffer of the backend's
// own, resolved into the window's framebuffer at the end of each frame; screenScale < 1 draws the
// 3D image that much smaller and stretches it over the window before the overlay.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(int screenSamples = 0, float screenScale = 1.0f);

}  // namespace hideout
