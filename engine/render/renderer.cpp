/*
 * Connects renderer components to the world's RenderSystem and answers what each one draws: its
 * materials, property blocks, mesh and bounds. Awake registers the renderer, enabling and
 * disabling switch its place in the draw list, and destruction removes it. The registered_ flag
 * guards these steps.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace hideout {

// Does its work only when OnDestroy has not already unregistered the renderer. The world may be
// gone by now, hence the HasCurrent test.
Renderer::~Renderer() {
    if (registered_ && World::HasCurrent())
        if (auto* rs = World::Current().GetSystem<RenderSystem>()) rs->Unregister(this);
}

void Renderer::Awake() {
    RenderSystem::Get(GetWorld()).Register(this);
    registered_ = true;
}

void Renderer::OnEnable() {
    if (registered_) RenderSystem::Get(GetWorld()).SetDrawing(this, true);
}

// Looks the system up with GetSystem because RenderSystem::Get would add a new one if it were
// missing.
void Renderer::OnDisable() {
    if (registered_)
        if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->SetDrawing(this, false);
}

void Renderer::OnDestroy() {
    if (registered_)
        if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Unregister(this);
    registered_ = false;
}

// Visibility is a comparison of marks, so a new frame's mark outdates every renderer's flag
// without visiting them. ResolveCulling has to run first, since headless culling waits until
// someone asks.
bool Renderer::IsVisible() const {
    auto* rs = GetWorld().GetSystem<RenderSystem>();
    if (!rs) return false;
    rs->ResolveCulling();
    return visibleMark_ == rs->visibleMark_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
}

Material* Renderer::GetMaterial(int slot) {
    if (slot < 0) return nullptr;
    // Asking for slot 2 of an empty list leaves slots 0 and 1 as null materials.
    if (size_t(slot) >= sharedMaterials.size()) sharedMaterials.resize(size_t(slot) + 1);
    if (size_t(slot) >= instances_.size()) instances_.resize(size_t(slot) + 1, nullptr);
    auto& m = sharedMaterials[size_t(slot)];
    // The copy replaces the shared entry; a slot assigned a new material since gets a new copy.
    if (m.get() != instances_[size_t(slot)] || !m) {
        // An empty slot gets a fresh default material, so a non-negative slot does not return
        // null.
        m = m ? m->Clone() : std::make_shared<Material>();
        instances_[size_t(slot)] = m.get();
    }
    return m.get();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (slot < 0) {
        rendererBlock_ = block;
        return;
    }
    if (size_t(slot) >= slotBlocks_.size()) slotBlocks_.resize(size_t(slot) + 1);
    slotBlocks_[size_t(slot)] = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int slot) const {
    if (slot < 0) {
        out = rendererBlock_;
        return;
    }
    if (size_t(slot) < slotBlocks_.size())
        out = slotBlocks_[size_t(slot)];
    else
        out.Clear();
}

bool Renderer::HasPropertyBlock(int slot) const {
    if (slot < 0) return !rendererBlock_.IsEmpty();
    return size_t(slot) < slotBlocks_.size() && !slotBlocks_[size_t(slot)].IsEmpty();
}

const MaterialPropertyBlock* Renderer::SlotBlock(int slot) const {
    // An empty block counts as no block, so callers need only a null test.
    if (slot < 0 || size_t(slot) >= slotBlocks_.size() || slotBlocks_[size_t(slot)].IsEmpty()) return nullptr;
    return &slotBlocks_[size_t(slot)];
}

const Mesh* MeshRenderer::RenderMesh() const {
    if (mesh) return mesh.get();
    const MeshFilter* filter = GetGameObject()->GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::GetWorldBounds() const {
    const Mesh* drawn = RenderMesh();
    // Without a mesh the bounds shrink to a point at the object's position.
    if (!drawn) return Bounds{GetTransform().Position(), vec3(0.0f)};
    const Bounds& local = drawn->GetBounds();
    const mat4 m = GetTransform().LocalToWorld();
    // Transformed box: centre through the matrix, extents through its absolute rotation-scale part.
    Bounds b;
    b.center = vec3(m * vec4(local.center, 1.0f));
    // Absolute values keep the extents from cancelling out. Turned 45 degrees about z, extents (1,
    // 1, 1) give x = 0.707 + 0.707 = 1.414, the half-width of a box that encloses the turned one.
    const glm::mat3 a(glm::abs(vec3(m[0])), glm::abs(vec3(m[1])), glm::abs(vec3(m[2])));
    b.extents = a * local.extents;
    return b;
}

}  // namespace hideout
