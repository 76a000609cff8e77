#include "game/paint/painter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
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

const Ids& PropertyIds() {
    static const Ids ids;
    return ids;
}

}  // namespace

vec4 Painter::BrushRect(vec2 pointer, vec2 screen, float size) {
    const float w = std::max(screen.x, 1.0f), h = std::max(screen.y, 1.0f);
    return vec4((pointer.x - size * 0.5f) / w, (pointer.y - size * 0.5f) / h, size / w, size / h);
}

vec4 Painter::BrushClamp(const vec4& r) {
    return vec4(std::max(0.0f, r.x), std::max(0.0f, r.y), std::min(1.0f, r.x + r.z), std::min(1.0f, r.y + r.w));
}

void Painter::Awake() {
    if (!subjects.empty()) Setup();
}

void Painter::Start() {
    if (!setUp_) Setup();
}

void Painter::Setup() {
    if (setUp_) return;
    setUp_ = true;
    const std::string& name = GetGameObject()->name;
    if (textureSize < 1) {
        Log::Warning(Str("Painter '", name, "': texture size ", textureSize, " is not positive; using 1024"));
        textureSize = 1024;
    }
    depthTexture = RenderTexture::Create(textureSize, textureSize, 16, RenderTextureFormat::RFloat);
    depthTexture->name = "Painter depth";

    Camera* cam = GetGameObject()->GetComponent<Camera>();
    if (!cam) cam = GetGameObject()->AddComponent<Camera>();
    camera = cam;
    cam->targetTexture = depthTexture;
    if (Camera* main = Camera::Main(); main && main != cam) {
        const Transform& mt = main->GetTransform();
        GetTransform().SetPositionAndRotation(mt.Position(), mt.Rotation());
        cam->nearClipPlane = main->nearClipPlane;
        cam->farClipPlane = main->farClipPlane;
        cam->fieldOfView = main->fieldOfView;
    } else {
        Log::Warning(Str("Painter '", name, "': no main camera to copy the view from; painting from where it stands"));
    }
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    PaintedSubject* first = subjects.empty() ? nullptr : subjects[0].Get();
    if (first)
        cam->cullingMask = LayerMask(1u) << first->GetGameObject()->Layer();
    else
        Log::Warning(Str("Painter '", name, "' has no subjects; the depth camera sees nothing and strokes are skipped"));
    if (first == nullptr) cam->cullingMask = 0;
    if (depthReplacementShader)
        cam->SetReplacementShader(depthReplacementShader, "");
    else
        Log::Warning(Str("Painter '", name, "' has no depth shader; strokes compare against colours, not depth"));
    cam->SetEnabled(false);
}

void Painter::Update() {
    if (GetWorld().input.PointerHeld()) Paint();
}

void Painter::RenderToDepthTexture() {
    if (Camera* cam = camera.Get()) cam->Render();
}

void Painter::Paint() {
    if (!setUp_) Setup();
    if (subjects.empty()) {
        if (!warnedEmpty_) Log::Warning(Str("Painter '", GetGameObject()->name, "': no subjects; stroke skipped"));
        warnedEmpty_ = true;
        return;
    }
    if (!uvSpaceMaterial) {
        if (!warnedEmpty_) Log::Warning(Str("Painter '", GetGameObject()->name, "': no texture-space material; stroke skipped"));
        warnedEmpty_ = true;
        return;
    }
    Camera* cam = camera.Get();
    if (!cam) return;
    RenderToDepthTexture();

    const World& world = GetWorld();
    const vec2 pointer = world.input.PointerPosition();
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
    for (const Ref<PaintedSubject>& ref : subjects) {
        PaintedSubject* s = ref.Get();
        if (!s) continue;
        m.SetTexture(ids.mainTex, TextureRef{nullptr, s->mainTexture});
        m.SetMatrix(ids.mvMatrix, view * s->GetTransform().LocalToWorld());
        PaintedSubject::SetPass(&m);
        s->RenderUVSpace(fixUVIslandMaterial.get());
    }
    PaintedSubject::SetPass(nullptr);
}

void Painter::OnDestroy() {
    if (depthTexture) {
        if (Camera* cam = camera.Get())
            if (cam->targetTexture == depthTexture) cam->targetTexture = nullptr;
        depthTexture->Release();
        depthTexture.reset();
    }
}

}  // namespace hideout
