/*
 * Keeps a depth camera's view and a shading material in step with a followed object.
 * SetUpDepthView makes the depth texture, gives it to the camera and the material, and marks the
 * two renderers; SetTarget stores whom to follow. Update then moves this object to the target and
 * passes the camera's place, heading and matrices to the material. The move comes first, so a
 * camera parented under this object is read at its new place.
 */
#include "game/vision/radar_visualizer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace hideout {

int RadarVisualizer::CamPosId() {
    static const int id = Shader::PropertyToID("_CamPos");
    return id;
}
int RadarVisualizer::DepthTexId() {
    static const int id = Shader::PropertyToID("_DepthTex");
    return id;
}
int RadarVisualizer::FovCosineId() {
    static const int id = Shader::PropertyToID("_FovCosine");
    return id;
}
int RadarVisualizer::VMatId() {
    static const int id = Shader::PropertyToID("_V_Mat");
    return id;
}
int RadarVisualizer::VPMatId() {
    static const int id = Shader::PropertyToID("_VP_Mat");
    return id;
}

// A null transform is passed on as a null object, so the other overload handles both cases.
void RadarVisualizer::SetTarget(Transform* t) { SetTarget(t ? t->GetGameObject() : nullptr); }

void RadarVisualizer::SetTarget(GameObject* t) {
    // An object that is no longer alive is refused like null, and an earlier target stays in
    // force.
    if (!t || !t->IsAlive()) {
        Log::Warning(Str("RadarVisualizer '", GetGameObject()->name, "': no target given; still following nothing"));
        return;
    }
    target = t;
    isTargetAvailable = true;
}

void RadarVisualizer::SetMaterialProperty(Renderer* renderer, int property, float value) {
    if (!renderer) return;
    MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    block.SetFloat(property, value);
    renderer->SetPropertyBlock(block);
}

void RadarVisualizer::SetUpDepthView() {
    const std::string& name = GetGameObject()->name;
    if (textureWith < 1 || textureHeight < 1) {
        Log::Warning(Str("RadarVisualizer '", name, "': depth texture size ", textureWith, " x ", textureHeight,
                         " is not positive; using 512 x 256"));
        textureWith = 512;
        textureHeight = 256;
    }
    // Half floats: filterable on every GL this runs on (GLES 3.0 filters no 32-bit float), so the
    // shading's edge at a wall is smooth; they hold the 10 000 of open sky and, within a level,
    // depths to about 3 cm, well inside the overlay's slack.
    MakeDepthTexture(textureWith, textureHeight, RenderTextureFormat::RHalf, TextureFilter::Linear, "Radar depth");

    if (Camera* cam = depthRenderCamera.Get()) {
        RenderDepthWith(*cam);
    } else {
        Log::Warning(Str("RadarVisualizer '", name, "' has no depth camera; the view shading sees no walls"));
    }
    if (materialView)
        materialView->SetTexture(DepthTexId(), TextureRef{nullptr, depthTexture});
    else
        Log::Warning(Str("RadarVisualizer '", name, "' has no view material; nothing is shaded"));

    // Both renderers may share one material, so the value that tells them apart goes into each
    // renderer's own property block.
    static const int visible = Shader::PropertyToID("_Visible");
    if (renderer1) SetMaterialProperty(renderer1.Get(), visible, 1.0f);
    if (renderer2) SetMaterialProperty(renderer2.Get(), visible, 0.0f);
}

void RadarVisualizer::Update() {
    if (isTargetAvailable) {
        // Once the target is destroyed the handle reads null, and this object stays where it last
        // was.
        if (GameObject* t = target.Get()) {
            const Transform& tr = t->GetTransform();
            // The offset is added along the world axes; it does not turn with the target.
            GetTransform().SetPositionAndRotation(tr.Position() + offset, tr.Rotation());
        }
    }
    Camera* cam = depthRenderCamera.Get();
    if (!cam || !materialView) return;
    const Transform& ct = cam->GetTransform();
    const vec3 p = ct.Position();
    vec3 f = ct.Forward();
    // Pitch is dropped and the rest brought back to length 1: a camera facing +z and tilted 35
    // degrees down still gives (0, 0, 1). One looking straight down has no flat heading and gives
    // zero instead of dividing by zero.
    f.y = 0.0f;
    const float len = glm::length(f);
    f = len > 1e-6f ? f / len : vec3(0.0f);
    materialView->SetVector(CamPosId(), vec4(p.x, p.z, f.x, f.z));
    // The angle runs from the heading to one edge, so it is not halved: 60 gives 0.5 and a view
    // 120 degrees wide.
    materialView->SetFloat(FovCosineId(), std::cos(glm::radians(fov)));
    const mat4 view = cam->WorldToCameraMatrix();
    materialView->SetMatrix(VMatId(), view);
    // The view matrix stands on the right because it is applied to a point first.
    materialView->SetMatrix(VPMatId(), cam->ProjectionMatrix() * view);
}

}  // namespace hideout
