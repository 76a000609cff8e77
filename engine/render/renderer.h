#pragma once
// Renderer: a component that draws something with a list of materials (one per submesh slot).
// MeshRenderer draws a Mesh. Its layer (the game object's layer) is tested against each
// camera's culling mask. Materials are shared by default; GetMaterial() makes the renderer's
// own copy on first use, and property blocks override values without touching either.
#include <memory>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/registration_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hideout {

class RenderSystem;

class Renderer : public Component {
public:
    ~Renderer() override;

    // Shared materials, one per submesh (the last one repeats for extra submeshes). Materials
    // beyond the submesh count each draw the last submesh again (an appended outline pass).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::shared_ptr<Material> SharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // The renderer's own instance of slot `slot` (copied from the shared one on first call).
    Material* GetMaterial(int slot = 0);

    // Per-renderer block (slot -1) or per-material-slot block. An empty block removes it.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot = -1);
    // Copies the block into `out` (cleared when there is none).
    void GetPropertyBlock(MaterialPropertyBlock& out, int slot = -1) const;
    bool HasPropertyBlock(int slot = -1) const;
    // The renderer block with the slot block laid over it.
    const MaterialPropertyBlock* RendererBlock() const { return rendererBlock_.IsEmpty() ? nullptr : &rendererBlock_; }
    const MaterialPropertyBlock* SlotBlock(int slot) const;

    // World-space bounds (mesh bounds through the transform).
    virtual Bounds GetWorldBounds() const = 0;
    // The mesh drawn, or nullptr.
    virtual const Mesh* RenderMesh() const { return nullptr; }
    // Drawn by some camera in the last rendered frame.
    bool IsVisible() const;

    // Lower draws first within a render queue (transparent objects are sorted back to front).
    int sortingOrder = 0;

    void Awake() override;
    // Final: they keep the render system's list of what draws (a frame visits nothing else).
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() override;

private:
    friend class RenderSystem;
    MaterialPropertyBlock rendererBlock_;
    std::vector<MaterialPropertyBlock> slotBlocks_;
    std::vector<const Material*> instances_;  // per slot: the copy GetMaterial made, if any
    RegistrationSlot drawSlot_;
    uint64_t visibleMark_ = 0;  // the render system's mark of the last frame that drew it
    bool registered_ = false;
};

// MeshFilter: holds the mesh a sibling MeshRenderer draws when the renderer's own `mesh` is empty
// (scene layouts that keep the mesh and the renderer apart, e.g. a run-time fan mesh).
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    // The mesh drawn; empty = the mesh of a MeshFilter on the same object.
    std::shared_ptr<Mesh> mesh;
    Bounds GetWorldBounds() const override;
    const Mesh* RenderMesh() const override;
};

// Character bodies: drawn like a mesh renderer (poses come from the animated child transforms).
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace hideout
