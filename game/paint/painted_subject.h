#pragma once
// PaintedSubject: an object the painter paints on. Its main texture is a render texture that
// the painter's texture-space passes draw into; the object's own material instance shows it.
// Needs a mesh renderer (its mesh or a mesh filter's) on the same object.
#include <memory>

#include "engine/core/component.h"

namespace hideout {

class Material;
class Mesh;
class RenderTexture;

class PaintedSubject : public Component {
public:
    std::shared_ptr<RenderTexture> mainTexture;     // what the object shows
    int textureSize = 512;                          // side of the three textures
    std::shared_ptr<Mesh> mesh;                     // taken when play begins
    std::shared_ptr<RenderTexture> targetTexture1;  // target of a paint pass
    std::shared_ptr<RenderTexture> targetTexture2;  // kept for island fixing; not drawn

    // The material pass the next RenderUVSpace draws with (set by the painter before each
    // subject, the way a shader pass is activated for immediate drawing).
    static void SetPass(const Material* pass);
    static const Material* ActivePass();

    // Draws the mesh in texture space with the active pass and copies the result into the
    // main texture. The argument is not used.
    void RenderUVSpace(const Material* fixUVIslandMaterial = nullptr);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreateTextures();
    int createdSize_ = 0;
};

}  // namespace hideout
