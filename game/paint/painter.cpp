/*
 * Projects a screen-space brush onto the subjects' textures. For each stroke the painter's camera
 * takes up the view, renders a depth image of the scene, and hands its matrices, that image and
 * the brush rectangle to the texture-space material. Each subject is then drawn with that
 * material, which lets the shader compare a texel's depth with what the camera saw. Update decides
 * whether a press reaches Paint, either from the touch area or from the raw pointer.
 */
#include "game/paint/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "game/paint/paint_touch_area.h"
#include "game/paint/painted_subject.h"

namespace hideout {

namespace {

struct Ids {
    int brushTex = Shader::PropertyToID("_BrushTex");
    int depthTex = Shader::PropertyToID("_DepthTex");
    int pMatrix = Shader::PropertyToID("_PMatrix");
    int brushRect = Shader::PropertyToID("_BrushUVRect");
    int brushClamp = Shader::PropertyToID("_BrushUVClamp");
    int brushColor = Shader::PropertyToID("_BrushColor");
    int mainTex = Shader::PropertyToID("_MainTex");
    int mvMatrix = Shader::PropertyToID("_MVMatrix");
};

// The ids are looked up once, on first use, rather than during static initialisation.
const Ids& PropertyIds() {
    static const Ids ids;
    return ids;
}

}  // namespace

// Gives the lower corner and the size as screen fractions, with the pointer at the centre. On a
// 1920 by 1080 screen, a 50 pixel brush at (960, 540) gives about (0.487, 0.477, 0.026, 0.046):
// unequal fractions, but square in pixels.
vec4 Painter::BrushRect(vec2 pointer, vec2 screen, float size) {
    const float w = std::max(screen.x, 1.0f), h = std::max(screen.y, 1.0f);
    return vec4((pointer.x - size * 0.5f) / w, (pointer.y - size * 0.5f) / h, size / w, size / h);
}

// Unlike BrushRect, the last two values are the far corner, not a size. A rectangle starting at x
// = -0.01 with width 0.03 is cut to the span 0 to 0.02.
vec4 Painter::BrushClamp(const vec4& r) {
    return vec4(std::max(0.0f, r.x), std::max(0.0f, r.y), std::min(1.0f, r.x + r.z), std::min(1.0f, r.y + r.w));
}

// Keeps the screen's aspect with the longer side at longSide: 1920 by 1080 with 1024 gives 1024 by
// 576, and a portrait screen gives 576 by 1024. Both sides stay at least 1, even for an empty
// window.
glm::ivec2 Painter::DepthTextureSize(glm::ivec2 screen, int longSide) {
    const int w = std::max(screen.x, 1), h = std::max(screen.y, 1);
    longSide = std::max(longSide, 1);
    if (w >= h) return {longSide, std::max(1, int(std::lround(double(longSide) * h / w)))};
    return {std::max(1, int(std::lround(double(longSide) * w / h))), longSide};
}

Camera* Painter::DepthCamera() const { return camera.Get(); }

void Painter::SetUpDepthView() {
    const std::string& name = GetGameObject()->name;
    if (textureSize < 1) {
        Log::Warning(Str("Painter '", name, "': texture size ", textureSize, " is not positive; using 1024"));
        textureSize = 1024;
    }
    const World& world = GetWorld();
    const glm::ivec2 size = DepthTextureSize({world.screen.width, world.screen.height}, textureSize);
    // Depths are compared, not blended: a mix across a silhouette would match no surface.
    MakeDepthTexture(size.x, size.y, RenderTextureFormat::RFloat, TextureFilter::Nearest, "Painter depth");

    Camera* cam = GetGameObject()->GetComponent<Camera>();
    if (!cam) cam = GetGameObject()->AddComponent<Camera>();
    camera = cam;
    const bool depthShader = RenderDepthWith(*cam);
    if (Camera* main = Camera::Main(); main && main != cam) {
        CopyMainView(*main, *cam);
    } else {
        Log::Warning(Str("Painter '", name, "': no main camera to copy the view from; painting from where it stands"));
    }
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    PaintedSubject* first = subjects.empty() ? nullptr : subjects[0].Get();
    // The mask holds the first subject's layer plus occluderMask; a subject on another layer
    // enters the depth image only if occluderMask includes that layer.
    if (first)
        cam->cullingMask = (LayerMask(1u) << first->GetGameObject()->Layer()) | occluderMask;
    else
        Log::Warning(
            Str("Painter '", name, "' has no subjects; the depth camera sees nothing and strokes are skipped"));
    if (first == nullptr) cam->cullingMask = 0;
    if (!depthShader)
        Log::Warning(Str("Painter '", name, "' has no depth shader; strokes compare against colours, not depth"));
    // Kept disabled so that it draws only when RenderToDepthTexture asks, not as a regular camera
    // each frame.
    cam->SetEnabled(false);
}

// Moves the painter's own object, which also carries the camera. Clear settings and culling mask
// are left out on purpose, since the depth view needs its own.
void Painter::CopyMainView(const Camera& main, Camera& own) {
    const Transform& mt = main.GetTransform();
    GetTransform().SetPositionAndRotation(mt.Position(), mt.Rotation());
    own.nearClipPlane = main.nearClipPlane;
    own.farClipPlane = main.farClipPlane;
    own.fieldOfView = main.fieldOfView;
    own.orthographic = main.orthographic;
    own.orthographicSize = main.orthographicSize;
}

void Painter::FitDepthTextureToScreen() {
    // The projection takes its aspect from the target: it must be the screen's for the brush
    // rectangle (screen fractions) and the depth image to line up with the pointer.
    const World& world = GetWorld();
    // The same calculation as in SetUpDepthView, so the texture is resized only when the window's
    // shape changes the result.
    const glm::ivec2 want = DepthTextureSize({world.screen.width, world.screen.height}, textureSize);
    if (depthTexture && (depthTexture->Width() != want.x || depthTexture->Height() != want.y))
        depthTexture->Resize(want.x, want.y);
}

void Painter::Update() {
    if (strokesFromTouchArea) {
        if (PaintTouchArea* area = touchArea.Get(); area && area->IsPressed()) Paint(area->PointerPosition());
        // Returns even without a press, so in this mode the raw pointer can never start a stroke.
        return;
    }
    if (GetWorld().input.PointerHeld()) Paint();
}

// Only the nearest solid collider within the far plane counts, so anything in front blocks the
// subject. The collider must sit on the subject's own object; one on a child does not match.
bool Painter::IsOverSubject(vec2 pointer) const {
    Camera* main = Camera::Main();
    if (!main || subjects.empty()) return false;
    const Ray ray = main->ScreenPointToRay(pointer);
    RaycastHit hit;
    if (!Physics::Get(GetWorld())
             .Raycast(ray.origin, ray.direction, hit, main->farClipPlane, kAllLayers, QueryTriggerInteraction::Ignore))
        return false;
    const GameObject* found = hit.collider ? hit.collider->GetGameObject() : nullptr;
    for (const Ref<PaintedSubject>& s : subjects)
        if (const PaintedSubject* subject = s.Get(); subject && found == subject->GetGameObject()) return true;
    return false;
}

void Painter::RenderToDepthTexture() {
    if (Camera* cam = camera.Get()) cam->Render();
}

void Painter::Paint() { Paint(GetWorld().input.PointerPosition()); }

// Runs one complete stroke step, and Update repeats it every frame while the press is held. The
// view, texture size and depth image must be brought up to date in that order before the matrices
// are read, or the brush would be tested against a stale picture.
void Painter::Paint(vec2 pointer) {
    SetUp();
    if (subjects.empty()) {
        if (!warnedEmpty_) Log::Warning(Str("Painter '", GetGameObject()->name, "': no subjects; stroke skipped"));
        // One flag covers both warnings, so a held press does not log every frame.
        warnedEmpty_ = true;
        return;
    }
    if (!uvSpaceMaterial) {
        if (!warnedEmpty_)
            Log::Warning(Str("Painter '", GetGameObject()->name, "': no texture-space material; stroke skipped"));
        warnedEmpty_ = true;
        return;
    }
    Camera* cam = camera.Get();
    if (!cam) return;
    if (followMainCamera)
        if (Camera* main = Camera::Main(); main && main != cam) CopyMainView(*main, *cam);
    FitDepthTextureToScreen();
    RenderToDepthTexture();

    const World& world = GetWorld();
    // Uses the real window size, not the depth texture's, because the pointer is in window pixels.
    const vec4 rect = BrushRect(pointer, vec2(float(world.screen.width), float(world.screen.height)), brushSize);
    const Ids& ids = PropertyIds();
    Material& m = *uvSpaceMaterial;
    m.SetTexture(ids.brushTex, TextureRef{brushTexture, nullptr});
    m.SetTexture(ids.depthTex, TextureRef{nullptr, depthTexture});
    m.SetMatrix(ids.pMatrix, cam->ProjectionMatrix());
    m.SetVector(ids.brushRect, rect);
    m.SetVector(ids.brushClamp, BrushClamp(rect));
    m.SetColor(ids.brushColor, color);

    const mat4 view = cam->WorldToCameraMatrix();
    // The brush, depth and projection values set above serve all subjects; only the texture being
    // painted and the model-view matrix change per subject.
    for (const Ref<PaintedSubject>& ref : subjects) {
        PaintedSubject* s = ref.Get();
        if (!s) continue;
        m.SetTexture(ids.mainTex, TextureRef{nullptr, s->mainTexture});
        m.SetMatrix(ids.mvMatrix, view * s->GetTransform().LocalToWorld());
        PaintedSubject::SetPass(&m);
        s->RenderUVSpace(fixUVIslandMaterial.get());
    }
    // Clears the shared pointer, so a RenderUVSpace call outside a stroke returns without drawing.
    PaintedSubject::SetPass(nullptr);
}

}  // namespace hideout
