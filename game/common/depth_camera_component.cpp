/*
 * Runs a derived component's depth set-up a single time, from whichever of creation, first frame
 * or a direct SetUp call comes first. The derived set-up can use the helpers here to make the
 * texture and attach it to its camera.
 */
#include "game/common/depth_camera_component.h"

#include "engine/render/camera.h"

namespace hideout {

void DepthCameraComponent::Awake() {
    if (ReadyOnCreation()) SetUp();
}

void DepthCameraComponent::Start() {
    if (!setUp_) SetUp();
}

void DepthCameraComponent::SetUp() {
    if (setUp_) return;
    // Raised before the derived set-up runs, so a nested call to SetUp returns at once.
    setUp_ = true;
    SetUpDepthView();
}

void DepthCameraComponent::MakeDepthTexture(int width, int height, RenderTextureFormat format, TextureFilter filter,
                                            const char* name) {
    depthTexture = RenderTexture::Create(width, height, 16, format);
    depthTexture->name = name;
    depthTexture->filter = filter;
}

bool DepthCameraComponent::RenderDepthWith(Camera& camera) {
    camera.targetTexture = depthTexture;
    if (!depthReplacementShader) return false;
    camera.SetReplacementShader(depthReplacementShader, "");
    return true;
}

void DepthCameraComponent::OnDestroy() {
    if (!depthTexture) return;
    // The camera may have been given another target since; only this component's own texture is
    // taken off.
    if (Camera* cam = DepthCamera())
        if (cam->targetTexture == depthTexture) cam->targetTexture = nullptr;
    depthTexture->Release();
    depthTexture.reset();
}

}  // namespace hideout
