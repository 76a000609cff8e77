/*
 * Gives an object its own paintable texture and redraws it during strokes. Awake creates the
 * render textures; Start finds the mesh, copies the original look into the main texture and puts
 * that on the object's own material. For each stroke the painter sets the shared active pass and
 * calls RenderUVSpace, which draws into a side texture and copies the result back.
 */
#include "game/paint/painted_subject.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace hideout {

namespace {
// Shared by all subjects and not owned: the material must outlive the draw, and the painter resets
// this to null after its loop.
const Material* gActivePass = nullptr;
}

void PaintedSubject::SetPass(const Material* pass) { gActivePass = pass; }
const Material* PaintedSubject::ActivePass() { return gActivePass; }

// Does not release textures already held; Start calls OnDestroy first when it has to rebuild them.
void PaintedSubject::CreateTextures() {
    if (textureSize < 1) {
        Log::Warning(Str("PaintedSubject '", GetGameObject()->name, "': texture size ", textureSize,
                         " is not positive; using 512"));
        textureSize = 512;
    }
    auto make = [&](const char* name) {
        auto t = RenderTexture::Create(textureSize, textureSize, 0, RenderTextureFormat::RGBA8);
        t->name = name;
        t->wrap = TextureWrap::Repeat;
        // The painted texture is magnified on screen: blend neighbouring texels.
        t->filter = TextureFilter::Linear;
        return t;
    };
    mainTexture = make("Painted main");
    targetTexture1 = make("Painted target 1");
    targetTexture2 = make("Painted target 2");
    // Recorded after any correction to 512, so Start rebuilds only on a real size change.
    createdSize_ = textureSize;
}

void PaintedSubject::Awake() { CreateTextures(); }

void PaintedSubject::Start() {
    // The layout may have changed the size after creation.
    if (textureSize != createdSize_) {
        OnDestroy();
        CreateTextures();
    }
    auto* r = GetGameObject()->GetComponent<MeshRenderer>();
    if (!r) {
        Log::Warning(Str("PaintedSubject '", GetGameObject()->name, "' has no mesh renderer; nothing to paint"));
        return;
    }
    // The renderer's own mesh wins; the mesh filter is asked only when that is empty.
    mesh = r->mesh;
    if (!mesh)
        if (auto* holder = GetGameObject()->GetComponent<MeshFilter>()) mesh = holder->mesh;
    if (!mesh) Log::Warning(Str("PaintedSubject '", GetGameObject()->name, "' has no mesh; nothing to paint"));
    if (r->sharedMaterials.empty() || !r->sharedMaterials[0]) {
        Log::Warning(Str("PaintedSubject '", GetGameObject()->name, "' has no material to show the paint"));
        return;
    }
    Material* own = r->GetMaterial(0);
    // Start from what the object showed before, so the first stroke paints over its own look.
    RenderSystem& rs = RenderSystem::Get(GetWorld());
    // Must be read before the main texture is replaced below, or the original look would be lost.
    // Without an original, the paint starts on white.
    const TextureRef original = own->GetMainTexture();
    if (original.Empty())
        rs.ClearRenderTexture(mainTexture, Color(1.0f));
    else
        rs.Blit(original, mainTexture);
    own->SetMainTexture(TextureRef{nullptr, mainTexture});
}

void PaintedSubject::RenderUVSpace(const Material*) {
    const Material* pass = ActivePass();
    if (!mesh || !pass || !targetTexture1 || !mainTexture) return;
    RenderSystem& rs = RenderSystem::Get(GetWorld());
    const std::shared_ptr<RenderTexture> previous = rs.GetRenderTarget();
    // The pass samples mainTexture while drawing, so it cannot also be the target; the result goes
    // to targetTexture1 and is copied over afterwards.
    rs.SetRenderTarget(targetTexture1);
    rs.DrawMeshNow(*mesh, mat4(1.0f), *pass);
    // Puts back whatever target was bound before, so the caller's rendering is not redirected.
    rs.SetRenderTarget(previous);
    rs.Blit(TextureRef{nullptr, targetTexture1}, mainTexture);
}

// Empty textures are skipped and released ones reset, so a second call does nothing and Start can
// use this before recreating them.
void PaintedSubject::OnDestroy() {
    for (auto* t : {&mainTexture, &targetTexture1, &targetTexture2})
        if (*t) {
            (*t)->Release();
            t->reset();
        }
}

}  // namespace hideout
