#pragma once
// RenderSystem: the world's renderer. Keeps the cameras, renderers, lights and particle systems,
// and in the Render frame phase raises onPreRender (the UI submits its quads then), simulates
// particles, renders the enabled cameras in depth order, then draws the 2D overlay over the 3D
// image in submission order and clears it. Screenshots are written at the end of the frame.
// Default-constructed it uses the null backend: the same bookkeeping without a GPU.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/registration_list.h"
#include "engine/core/world.h"
#include "engine/render/draw2d.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/particle_system.h"

namespace hideout {

class Camera;
class Light;
class RenderTexture;

// Counters of the last rendered frame.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // mesh draws (submeshes)
    int culled = 0;     // renderers outside every view
    int triangles = 0;
    int particles = 0;
    int overlayQuads = 0;
    double cpuMilliseconds = 0.0;   // main-thread CPU time of the Render phase (the renderer's own work)
    double wallMilliseconds = 0.0;  // wall time of the Render phase (includes waiting for the GPU)
};

class RenderSystem : public WorldSystem {
public:
    RenderSystem();  // null backend
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    // The world's render system, added with the null backend when missing.
    static RenderSystem& Get(World& world);

    RenderSettings settings;
    // Raised at the start of the Render phase, before anything is drawn.
    Event<> onPreRender;
    // Screen-space quads drawn over the 3D image this frame.
    Draw2DList& Overlay() { return overlay_; }
    const Draw2DList& Overlay() const { return overlay_; }

    // Writes the current frame as PNG at the end of the frame. Headless it logs and writes nothing.
    void Screenshot(std::string path);
    bool HasGpu() const { return backend_->HasGpu(); }
    RenderBackend& Backend() { return *backend_; }
    // Headless (the null backend draws nothing) the mesh counts (draws, triangles, culled) and
    // Renderer::IsVisible are worked out when first read after a frame, from the scene as it is
    // then: the same as at the frame's end unless something moved since. (Read during the Render
    // phase itself, the stats lack the mesh counts of the frame before.)
    const RenderStats& LastFrameStats() const;
    // Measure the Render phase's CPU time into the stats (a system call a frame; benchmarks).
    bool measureCpuTime = false;

    // --- Immediate drawing (tools, texture-space painting) ---
    // The active target of DrawMeshNow; nullptr = the screen.
    void SetRenderTarget(std::shared_ptr<RenderTexture> target) { activeTarget_ = std::move(target); }
    const std::shared_ptr<RenderTexture>& GetRenderTarget() const { return activeTarget_; }
    // Draws `mesh` now into the active target with identity view and projection.
    void DrawMeshNow(const Mesh& mesh, const mat4& model, const Material& material, int subMesh = -1);
    // Copies a texture into a render texture, optionally through a material ("_MainTex" = source).
    void Blit(const TextureRef& source, const std::shared_ptr<RenderTexture>& dest, const Material* material = nullptr);
    void ClearRenderTexture(const std::shared_ptr<RenderTexture>& target, Color color);
    // Renders one camera now (Camera::Render).
    void RenderCamera(Camera& camera);

    // --- Registration (called by the components) ---
    // Renderers and particle systems register when they wake, which fixes their place in the draw
    // order, and are listed for drawing while they are enabled and active (OnEnable to OnDisable),
    // so a frame visits only those; Unregister (on destroy) takes constant time.
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    void SetDrawing(Renderer* r, bool drawing);
    void SetDrawing(ParticleSystem* p, bool drawing);
    // A listed particle system has something to simulate (it played or emitted).
    void ParticlesBusy(ParticleSystem* p);
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    // The renderers and particle systems a frame visits now, in draw order (tests, tools).
    void DrawingRenderers(std::vector<Renderer*>& out) const;
    void DrawingParticleSystems(std::vector<ParticleSystem*>& out) const;

    void OnPhase(FramePhase phase, World& world) override;

private:
    void RenderFrame(World& world);
    void WriteScreenshots(World& world);
    ViewConstants MakeViewConstants(const Camera& camera) const;
    void DrawView(const Camera& camera, const ViewConstants& view);
    void CollectDrawItems(const Camera& camera, const ViewConstants& view);
    // Culls the renderers for one view, counting into `stats` and marking the visible; calls
    // draw(renderer, mesh, subMesh, slot, material, shader, bounds) for each draw.
    template <class F>
    void CullRenderers(const mat4& viewProjection, uint32_t cullingMask, const Shader* replacement,
                       const std::string& tag, RenderStats& stats, F&& draw);
    // What the null backend's views leave for the counts read later.
    void DeferView(const Camera& camera, const ViewConstants& view);
    friend class Renderer;
    void ResolveCulling();
    void BuildParticleQuads(const ParticleSystem& ps, const ViewConstants& view);
    const Material& DefaultParticleMaterial();
    const Material& DefaultMaterial();

    std::unique_ptr<RenderBackend> backend_;
    World* world_ = nullptr;
    Draw2DList overlay_;
    std::vector<Camera*> cameras_;
    RegistrationList<Renderer, &Renderer::drawSlot_> renderers_;  // enabled and active, draw order
    std::vector<Light*> lights_;
    RegistrationList<ParticleSystem, &ParticleSystem::drawSlot_> particleSystems_;  // likewise
    // The listed particle systems that are playing, have particles or are about to play, in the
    // same order: the only ones a frame simulates, counts and draws (the rest would do nothing).
    RegistrationList<ParticleSystem, &ParticleSystem::busySlot_> busyParticleSystems_;
    // Renderer::IsVisible holds when its mark is this; a new frame's culling starts a new one.
    uint64_t visibleMark_ = 1;
    std::vector<std::string> pendingScreenshots_;
    std::shared_ptr<RenderTexture> activeTarget_;
    std::shared_ptr<Material> defaultMaterial_;
    std::shared_ptr<Material> defaultParticleMaterial_;
    // Scratch lists reused every frame so an idle frame does not allocate.
    std::vector<Camera*> sortedCameras_;
    std::vector<DrawItem> items_;
    std::vector<ParticleVertex> particleQuads_;
    std::vector<std::pair<float, const ParticleSystem*>> particleOrder_;
    // A view the null backend rendered since the last frame began, culled when someone asks.
    struct DeferredView {
        mat4 viewProjection{1.0f};
        uint32_t cullingMask = 0;
        std::shared_ptr<Shader> replacement;
        std::string tag;
        bool counted = false;  // part of the frame's stats (not an immediate render after it)
    };
    std::vector<DeferredView> deferredViews_;  // the first deferredCount_ are live; kept for storage
    size_t deferredCount_ = 0;
    size_t resolvedCount_ = 0;        // views culled so far
    bool visibilityStale_ = false;    // the renderers' flags are from before the last frame
    bool inRenderFrame_ = false;
    RenderStats culled_;              // mesh counts of the resolved views of the last frame
    RenderStats combined_;            // stats_ with culled_ added, what LastFrameStats returns
    RenderStats stats_;
    RenderStats building_;
    uint64_t frame_ = 0;
};

}  // namespace hideout
