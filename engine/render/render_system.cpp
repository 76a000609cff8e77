/*
 * Turns the registered cameras, lights, renderers and particle systems into draw lists for a
 * backend, and into statistics. In the Render phase the particles are simulated, the cameras are
 * drawn one after another, then the overlay, and the finished counts are published; EndOfFrame
 * writes the requested screenshots. With a GPU each camera culls, sorts and submits its view at
 * once. Without one the view is only stored, and the culling runs when somebody asks for the
 * statistics. The item, quad and particle order lists are members reused from view to view, so
 * their contents last only until the next one is built.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace hideout {
namespace {

// Counts the time this thread spent running, so waiting and other threads are left out. Seconds
// and nanoseconds are joined: 2 s and 500000000 ns give 2.5.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Ignores an item that is already listed and otherwise appends it, so the list keeps registration
// order. MakeViewConstants depends on that order to pick its light.
template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The six planes of a view-projection matrix (OpenGL clip space), normals pointing inwards.
struct Frustum {
    vec4 planes[6];
    // glm stores columns, so after the transpose t[i] is row i of the matrix. A clip-space point
    // is inside when -w <= x <= w, and likewise for y and z; row 3 plus or minus another row gives
    // each bound as a plane. The planes are not normalised, which is enough for the sign test in
    // Intersects.
    explicit Frustum(const mat4& vp) {
        const glm::mat4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // r is how far the box reaches along the normal, so the box is rejected only when it lies
    // wholly behind one plane. For the plane x >= -1, a centre at x = -3 with extent 1 gives -3 +
    // 1 + 1 = -1 and is culled; extent 2.5 gives 0.5 and stays. A box near a corner of the frustum
    // can pass although it is outside.
    bool Intersects(const Bounds& b) const {
        for (const vec4& p : planes) {
            const vec3 n(p);
            const float r = glm::dot(b.extents, glm::abs(n));
            if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
        }
        return true;
    }
};

bool IsTransparent(const Material& m) { return m.renderQueue > 2500; }

}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}

// A null argument falls back to the null backend, so the other methods can use backend_ without
// checking it.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Get(World& world) { return world.GetOrAddSystem<RenderSystem>(); }

void RenderSystem::Register(Camera* c) { AddUnique(cameras_, c); }
void RenderSystem::Unregister(Camera* c) { RemoveItem(cameras_, c); }
void RenderSystem::Register(Renderer* r) { renderers_.Assign(r); }
void RenderSystem::Unregister(Renderer* r) { renderers_.Remove(r); }
void RenderSystem::Register(Light* l) { AddUnique(lights_, l); }
void RenderSystem::Unregister(Light* l) { RemoveItem(lights_, l); }
void RenderSystem::Register(ParticleSystem* p) { particleSystems_.Assign(p); }
void RenderSystem::Unregister(ParticleSystem* p) {
    particleSystems_.Remove(p);
    busyParticleSystems_.Remove(p);
}

void RenderSystem::SetDrawing(Renderer* r, bool drawing) {
    if (drawing)
        renderers_.Insert(r);
    else
        renderers_.Remove(r);
}

// Leaving takes the system out of both lists, so one that returns while still busy must be entered
// in the busy list again here; nothing else in this call would simulate or draw it.
void RenderSystem::SetDrawing(ParticleSystem* p, bool drawing) {
    if (drawing) {
        particleSystems_.Insert(p);
        if (p->Busy()) ParticlesBusy(p);
    } else {
        particleSystems_.Remove(p);
        busyParticleSystems_.Remove(p);
    }
}

// Keeps the busy list a subset of the drawing one. Calling it again for a listed system, or for
// one that is not drawing, has no effect.
void RenderSystem::ParticlesBusy(ParticleSystem* p) {
    if (!particleSystems_.Contains(p) || busyParticleSystems_.Contains(p)) return;
    p->busySlot_.order = p->drawSlot_.order;  // the draw list's order, so both agree
    busyParticleSystems_.Insert(p);
}

void RenderSystem::DrawingRenderers(std::vector<Renderer*>& out) const {
    out.clear();
    renderers_.CopyTo(out);
}

void RenderSystem::DrawingParticleSystems(std::vector<ParticleSystem*>& out) const {
    out.clear();
    particleSystems_.CopyTo(out);
}

// Only queues the path; the image is read and saved in the EndOfFrame phase, after the frame has
// been drawn.
void RenderSystem::Screenshot(std::string path) { pendingScreenshots_.push_back(std::move(path)); }

void RenderSystem::OnPhase(FramePhase phase, World& world) {
    // Remembered in every phase because DrawMeshNow, Blit and MakeViewConstants take the screen
    // size or the time from it without being handed a world.
    world_ = &world;
    if (phase == FramePhase::Render)
        RenderFrame(world);
    else if (phase == FramePhase::EndOfFrame)
        WriteScreenshots(world);
}

const Material& RenderSystem::DefaultMaterial() {
    if (!defaultMaterial_) defaultMaterial_ = Material::Create("Standard");
    return *defaultMaterial_;
}

const Material& RenderSystem::DefaultParticleMaterial() {
    if (!defaultParticleMaterial_) {
        defaultParticleMaterial_ = Material::Create("Particle");
        // A soft round dot, so a system without a texture still looks like puffs.
        auto dot = std::make_shared<Texture>(32, 32, Color(1.0f, 1.0f, 1.0f, 0.0f));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Maps pixel centres to -1..1 around the middle of the texture: x = 0 gives
                // -0.96875 and x = 31 gives 0.96875.
                const float dx = (float(x) + 0.5f) / 16.0f - 1.0f, dy = (float(y) + 0.5f) / 16.0f - 1.0f;
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Smoothstep of the falloff, flat at the centre and at the rim. Halfway out a is
                // 0.5 and the alpha 0.25 * 2 = 0.5; at three quarters a is 0.25 and the alpha
                // about 0.16.
                dot->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
            }
        dot->name = "ParticleDot";
        defaultParticleMaterial_->SetMainTexture(TextureRef{dot, nullptr});
    }
    return *defaultParticleMaterial_;
}

void RenderSystem::RenderFrame(World& world) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = measureCpuTime ? ThreadCpuSeconds() : 0.0;
    // Counts gather in building_ and reach stats_ only at the end of the frame, so a half-counted
    // frame is not published there.
    building_ = RenderStats{};
    ++frame_;
    onPreRender.Raise();

    const float dt = world.time.deltaTime;
    // Simulated once per frame and before the first camera, so that several cameras show the same
    // particles. A system that has come to rest removes itself from the list being walked, which
    // ForEach has to allow.
    busyParticleSystems_.ForEach([this, dt](ParticleSystem* ps) {
        ps->Simulate(dt);
        if (!ps->Busy()) busyParticleSystems_.Remove(ps);
    });
    inRenderFrame_ = true;
    // Drops the views stored for the previous frame together with their counts. With a GPU the
    // visibility mark moves on now, since culling follows at once; without one it is only flagged
    // as stale and ResolveCulling moves it on.
    deferredCount_ = resolvedCount_ = 0;
    culled_ = RenderStats{};
    if (backend_->HasGpu())
        ++visibleMark_;
    else
        visibilityStale_ = true;

    backend_->BeginFrame(world.screen.width, world.screen.height, settings.fogColor);
    // Lower depth is drawn first; cameras of equal depth keep their order in cameras_.
    sortedCameras_.clear();
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) sortedCameras_.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it never allocates (a handful of cameras).
    for (size_t i = 1; i < sortedCameras_.size(); ++i)
        for (size_t j = i; j > 0 && sortedCameras_[j]->depth < sortedCameras_[j - 1]->depth; --j)
            std::swap(sortedCameras_[j], sortedCameras_[j - 1]);
    for (size_t i = 0; i < sortedCameras_.size(); ++i) RenderCamera(*sortedCameras_[i]);

    building_.overlayQuads = int(overlay_.Quads().size());
    backend_->Draw2D(overlay_, world.screen.width, world.screen.height);
    // Emptied once drawn, so whatever belongs on the overlay has to be added again for each frame.
    overlay_.Clear();
    backend_->EndFrame();

    building_.wallMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (measureCpuTime) building_.cpuMilliseconds = (ThreadCpuSeconds() - cpuStart) * 1000.0;
    stats_ = building_;
    inRenderFrame_ = false;
}

// Const to the caller, but it finishes the postponed culling first and adds those counts to the
// published ones. With a GPU no view is postponed and stats_ already holds the counts. The
// reference points at combined_, which the next call overwrites.
const RenderStats& RenderSystem::LastFrameStats() const {
    RenderSystem& self = const_cast<RenderSystem&>(*this);
    self.ResolveCulling();
    self.combined_ = stats_;
    self.combined_.drawCalls += culled_.drawCalls;
    self.combined_.culled += culled_.culled;
    self.combined_.triangles += culled_.triangles;
    return combined_;
}

// Entries are reused: deferredCount_ says how many are valid, and the vector grows only when a
// frame has more views than it has room for.
void RenderSystem::DeferView(const Camera& camera, const ViewConstants& view) {
    if (deferredCount_ == deferredViews_.size()) deferredViews_.emplace_back();
    DeferredView& d = deferredViews_[deferredCount_++];
    d.viewProjection = view.projection * view.view;
    d.cullingMask = camera.cullingMask;
    d.replacement = camera.ReplacementShader();
    d.tag = camera.ReplacementTag();
    // False for a camera rendered outside RenderFrame: its view still marks renderers as visible,
    // but its counts are thrown away.
    d.counted = inRenderFrame_;
}

// Culls the stored views not yet handled and can be called repeatedly; resolvedCount_ makes a
// second call take up only views added since. The matrices are those of the time of rendering, but
// meshes, bounds, layers and materials are read now, so the result reflects the renderers as they
// are at this call.
void RenderSystem::ResolveCulling() {
    if (visibilityStale_) {
        visibilityStale_ = false;
        ++visibleMark_;
    }
    RenderStats uncounted;
    for (; resolvedCount_ < deferredCount_; ++resolvedCount_) {
        const DeferredView& d = deferredViews_[resolvedCount_];
        CullRenderers(d.viewProjection, d.cullingMask, d.replacement.get(), d.tag, d.counted ? culled_ : uncounted,
                      [](Renderer*, const Mesh*, int, int, const Material*, const Shader*, const Bounds&) {});
    }
}

ViewConstants RenderSystem::MakeViewConstants(const Camera& camera) const {
    ViewConstants v;
    v.view = camera.WorldToCameraMatrix();
    v.projection = camera.ProjectionMatrix();
    v.cameraPosition = camera.GetTransform().Position();
    // The first enabled light in registration order is the one used. With none, the defaults of
    // ViewConstants remain, whose light colour is 0.
    for (Light* l : lights_)
        if (l->IsActiveAndEnabled()) {
            v.lightDirection = glm::normalize(l->Direction());
            v.lightColor = Color(vec3(l->color) * l->intensity, 1.0f);
            break;
        }
    v.ambient = Color(vec3(settings.ambientLight) * settings.ambientIntensity, 1.0f);
    v.fogColor = settings.fogColor;
    const float mode = !settings.fogEnabled                       ? 0.0f
                       : settings.fogMode == FogMode::Linear      ? 1.0f
                       : settings.fogMode == FogMode::Exponential ? 2.0f
                                                                  : 3.0f;
    v.fogParams = vec4(settings.fogStartDistance, settings.fogEndDistance, settings.fogDensity, mode);
    v.time = world_ ? float(world_->time.time) : 0.0f;
    return v;
}

// Shared by drawing and by the headless count, so both apply the same tests. Calls draw once for
// each slot that passes, with the slots of one renderer in a row, and adds to stats as it goes.
template <class F>
void RenderSystem::CullRenderers(const mat4& viewProjection, uint32_t cullingMask, const Shader* replacement,
                                 const std::string& tag, RenderStats& stats, F&& draw) {
    const Frustum frustum(viewProjection);
    renderers_.ForEach([&](Renderer* r) {
        const Mesh* mesh = r->RenderMesh();
        if (!mesh || mesh->indices.empty()) return;
        // The layer is reduced to 0..31 so that the shift stays defined: layer 3 tests the bit of
        // value 8, and 33 would wrap to bit 1.
        if (!(cullingMask & (1u << (uint32_t(r->GetGameObject()->Layer()) & 31u)))) return;
        const Bounds bounds = r->GetWorldBounds();
        if (!frustum.Intersects(bounds)) {
            ++stats.culled;
            return;
        }
        // Set before the slots are looked at, so a renderer inside the frustum counts as visible
        // even if the replacement tag then skips its materials.
        r->visibleMark_ = visibleMark_;
        const int subMeshes = mesh->SubMeshCount();
        // Materials beyond the submeshes draw the last submesh again, each over the one before:
        // an appended pass such as an outline around the whole object.
        const int slots = std::max(subMeshes, int(r->sharedMaterials.size()));
        for (int slot = 0; slot < slots; ++slot) {
            // With 2 submeshes and 3 materials, slots 0, 1 and 2 draw submeshes 0, 1 and 1. The
            // other way round, with 3 submeshes and 1 material, the lookup below gives that
            // material to all three slots.
            const int s = std::min(slot, subMeshes - 1);
            const Material* material = nullptr;
            if (!r->sharedMaterials.empty())
                material = r->sharedMaterials[std::min(size_t(slot), r->sharedMaterials.size() - 1)].get();
            if (!material && slot >= subMeshes) continue;  // an empty extra slot adds no pass
            if (!material) material = &DefaultMaterial();
            const Shader* shader = material->GetShader().get();
            if (replacement) {
                // With a tag, only materials whose shader has the same non-empty value for it as
                // the replacement are drawn. An empty tag replaces the shader everywhere. The
                // material itself is still passed on in both cases.
                if (!tag.empty()) {
                    const std::string& value = shader->GetTag(tag);
                    if (value.empty() || value != replacement->GetTag(tag)) continue;
                }
                shader = replacement;
            }
            draw(r, mesh, s, slot, material, shader, bounds);
            ++stats.drawCalls;
            stats.triangles += int(mesh->GetSubMesh(s).indexCount / 3);
        }
    });
}

void RenderSystem::CollectDrawItems(const Camera& camera, const ViewConstants& view) {
    items_.clear();
    const Renderer* last = nullptr;
    mat4 model(1.0f);
    CullRenderers(view.projection * view.view, camera.cullingMask, camera.ReplacementShader().get(),
                  camera.ReplacementTag(), building_,
                  [&](Renderer* r, const Mesh* mesh, int s, int slot, const Material* material, const Shader* shader,
                      const Bounds& bounds) {
                      // Slots of one renderer arrive together, so its matrix is fetched once and
                      // not again for each material.
                      if (r != last) {
                          last = r;
                          model = r->GetTransform().LocalToWorld();
                      }
                      // Measured to the centre of the bounds, not the object's origin. The squared
                      // length sorts the same way and saves a root.
                      const vec3 d = bounds.center - view.cameraPosition;
                      DrawItem item;
                      item.mesh = mesh;
                      item.subMesh = s;
                      item.material = material;
                      item.shader = shader;
                      item.rendererBlock = r->RendererBlock();
                      item.slotBlock = r->SlotBlock(slot);
                      item.model = model;
                      item.sortDistance = glm::dot(d, d);
                      items_.push_back(item);
                  });
    // Opaque front to back, so the depth test spares the pixels behind (a software rasteriser pays
    // for every shaded pixel), ties grouped by shader; transparent back to front after them.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        // The queue outranks distance: an item in queue 2000 comes before one in 3000 however far
        // away it is.
        const int qa = a.material->renderQueue, qb = b.material->renderQueue;
        if (qa != qb) return qa < qb;
        // Both items are in the same queue at this point, so testing one of them is enough.
        if (IsTransparent(*a.material)) return a.sortDistance > b.sortDistance;
        if (a.sortDistance != b.sortDistance) return a.sortDistance < b.sortDistance;
        return a.shader->Id() < b.shader->Id();
    });
}

void RenderSystem::BuildParticleQuads(const ParticleSystem& ps, const ViewConstants& view) {
    particleQuads_.clear();
    // The rows of the view matrix's rotation are the camera's axes in world space. glm indexes
    // [column][row], hence the fixed second index.
    const vec3 camRight(view.view[0][0], view.view[1][0], view.view[2][0]);
    const vec3 camUp(view.view[0][1], view.view[1][1], view.view[2][1]);
    const bool local = ps.simulationSpace == ParticleSimulationSpace::Local;
    const Transform& t = ps.GetTransform();
    const mat4 toWorld = local ? t.LocalToWorld() : mat4(1.0f);
    const quat systemRotation = local ? t.Rotation() : quat(1, 0, 0, 0);
    for (const Particle& p : ps.Particles()) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // The size runs linearly to size * endSizeMultiplier over the lifetime. Size 2 with
        // multiplier 0.5 at half life gives 0.5 * 2 * 0.75 = 0.75 from centre to edge. The
        // transform's scale moves local particles but does not enlarge their quads.
        const float half = 0.5f * p.size * (1.0f + (ps.endSizeMultiplier - 1.0f) * life);
        Color color = p.color;
        color.a *= 1.0f + (ps.endAlphaMultiplier - 1.0f) * life;
        const vec3 pos = local ? vec3(toWorld * vec4(p.position, 1.0f)) : p.position;
        vec3 right, up;
        // Quads facing the camera turn only about the viewing axis, so just rotation.z counts.
        // Otherwise the full rotation applies, on top of the system's own when it simulates in
        // local space.
        if (ps.renderAlignment == ParticleRenderAlignment::View) {
            const float a = glm::radians(p.rotation.z);
            right = std::cos(a) * camRight + std::sin(a) * camUp;
            up = -std::sin(a) * camRight + std::cos(a) * camUp;
        } else {
            const quat q = systemRotation * EulerToQuat(p.rotation);
            right = q * kRight;
            up = q * kUp;
        }
        right *= half;
        up *= half;
        const ParticleVertex c0{pos - right - up, {0, 0}, color}, c1{pos - right + up, {0, 1}, color},
            c2{pos + right + up, {1, 1}, color}, c3{pos + right - up, {1, 0}, color};
        // Two triangles sharing the diagonal c0 to c2, written out as six vertices because the
        // list has no index buffer.
        particleQuads_.insert(particleQuads_.end(), {c0, c1, c2, c0, c2, c3});
    }
    // Added per view, so a system seen by two cameras counts twice.
    building_.particles += ps.ParticleCount();
}

void RenderSystem::RenderCamera(Camera& camera) {
    // Covers a camera rendered before the first phase has set the world.
    if (!world_) world_ = &camera.GetWorld();
    const ViewConstants view = MakeViewConstants(camera);
    ViewTarget target;
    target.texture = camera.targetTexture.get();
    const int tw = target.texture ? target.texture->Width() : camera.GetWorld().screen.width;
    const int th = target.texture ? target.texture->Height() : camera.GetWorld().screen.height;
    // The rect holds fractions of the target: x = 0.25 on a width of 1366 is 341.5 and rounds to
    // 342.
    target.x = int(std::lround(camera.rect.x * float(tw)));
    target.y = int(std::lround(camera.rect.y * float(th)));
    target.width = camera.PixelWidth();
    target.height = camera.PixelHeight();
    target.clear = camera.clearFlags;
    target.clearColor = camera.backgroundColor;
    backend_->BeginView(target);

    if (!backend_->HasGpu()) {
        // Nothing is drawn: keep what the counts need and sort nothing.
        DeferView(camera, view);
        // Uses the same tests as DrawView, an empty system and the layer mask, so that headless
        // counts match drawn ones.
        busyParticleSystems_.ForEach([&](ParticleSystem* ps) {
            if (ps->ParticleCount() == 0) return;
            if (!(camera.cullingMask & (1u << (uint32_t(ps->GetGameObject()->Layer()) & 31u)))) return;
            building_.particles += ps->ParticleCount();
            ++building_.drawCalls;
        });
    } else {
        DrawView(camera, view);
    }

    ++building_.cameras;
    camera.lastRenderedFrame = camera.GetWorld().time.frameCount;
    ++camera.renderCount;
    if (camera.targetTexture) camera.targetTexture->lastRenderedFrame = camera.lastRenderedFrame;
}

// Particles follow all the mesh items, transparent ones included. Systems are ordered by the
// distance of their origins, farthest first; the particles within one are not sorted.
void RenderSystem::DrawView(const Camera& camera, const ViewConstants& view) {
    CollectDrawItems(camera, view);
    backend_->DrawItems(items_, view);

    particleOrder_.clear();
    busyParticleSystems_.ForEach([&](ParticleSystem* ps) {
        if (ps->ParticleCount() == 0) return;
        if (!(camera.cullingMask & (1u << (uint32_t(ps->GetGameObject()->Layer()) & 31u)))) return;
        const vec3 d = ps->GetTransform().Position() - view.cameraPosition;
        particleOrder_.emplace_back(glm::dot(d, d), ps);
    });
    std::sort(particleOrder_.begin(), particleOrder_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // particleQuads_ holds one system at a time, so each must be submitted before the next is
    // built.
    for (auto& [dist, ps] : particleOrder_) {
        BuildParticleQuads(*ps, view);
        const Material& m = ps->material ? *ps->material : DefaultParticleMaterial();
        backend_->DrawParticles(particleQuads_, m, view);
        ++building_.drawCalls;
    }
}

// Draws at once into the active target, or the screen if there is none, without culling or
// counting. View and projection stay identity, so model has to lead all the way to clip space.
// Ambient is white, with no light and no fog. A negative subMesh draws them all.
void RenderSystem::DrawMeshNow(const Mesh& mesh, const mat4& model, const Material& material, int subMesh) {
    ViewTarget target;
    target.texture = activeTarget_.get();
    target.width = activeTarget_ ? activeTarget_->Width() : (world_ ? world_->screen.width : 1);
    target.height = activeTarget_ ? activeTarget_->Height() : (world_ ? world_->screen.height : 1);
    // Keeps what is already in the target, so successive calls add up.
    target.clear = CameraClearFlags::Nothing;
    backend_->BeginView(target);
    ViewConstants view;
    view.ambient = Color(1.0f);
    items_.clear();
    const int first = subMesh < 0 ? 0 : subMesh;
    const int last = subMesh < 0 ? mesh.SubMeshCount() : subMesh + 1;
    for (int s = first; s < last; ++s) {
        DrawItem item;
        item.mesh = &mesh;
        item.subMesh = s;
        item.material = &material;
        item.shader = material.GetShader().get();
        item.model = model;
        items_.push_back(item);
    }
    backend_->DrawItems(items_, view);
    if (activeTarget_ && world_) activeTarget_->lastRenderedFrame = world_->time.frameCount;
}

void RenderSystem::Blit(const TextureRef& source, const std::shared_ptr<RenderTexture>& dest,
                        const Material* material) {
    if (!dest) {
        Log::Warning("RenderSystem::Blit without a destination; nothing copied");
        return;
    }
    backend_->Blit(source, *dest, material);
    if (world_) dest->lastRenderedFrame = world_->time.frameCount;
}

void RenderSystem::ClearRenderTexture(const std::shared_ptr<RenderTexture>& target, Color color) {
    if (!target) return;
    // Stored on the texture as well, so its clearColor matches the last clear requested here.
    target->clearColor = color;
    backend_->ClearTarget(*target, color);
}

void RenderSystem::WriteScreenshots(World& world) {
    if (pendingScreenshots_.empty()) return;
    // Paths queued in the same frame are served one by one; a failure is logged and does not stop
    // the rest.
    for (const std::string& path : pendingScreenshots_) {
        if (!backend_->HasGpu()) {
            Log::Warning(Str("Screenshot '", path, "' not written: no renderer in this run (headless)"));
            continue;
        }
        Texture shot;
        if (!backend_->ReadScreen(shot, world.screen.width, world.screen.height)) {
            Log::Warning(Str("Screenshot '", path, "' not written: the frame could not be read back"));
            continue;
        }
        if (shot.SavePng(path)) Log::Info(Str("Screenshot written to '", path, "'"));
    }
    // Failed requests are dropped too and not tried again in the next frame.
    pendingScreenshots_.clear();
}

}  // namespace hideout
