#pragma once
// RadarVisualizer: shades what the seeker sees, with occlusion. A depth camera at the seeker's
// eye renders scene depth into a float texture; the shared view material gets that texture, the
// eye's ground position and flat heading, the cosine of the view angle and the depth camera's
// matrices. Two renderers draw with it, told apart by "_Visible" (1 = in view, 0 = the rest).
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/depth_camera_component.h"

namespace hideout {

class Camera;
class GameObject;
class Material;
class Renderer;
class Transform;

class RadarVisualizer : public DepthCameraComponent {
public:
    vec3 offset{0.0f};              // added to the target's position
    Ref<Camera> depthRenderCamera;  // renders depth from the seeker's place
    int textureWith = 512;
    int textureHeight = 256;
    float fov = 60.0f;  // [deg] from the heading to the edge of view
    std::shared_ptr<Material> materialView;
    Ref<Renderer> renderer1;  // the part in view
    Ref<Renderer> renderer2;  // the rest
    bool isTargetAvailable = false;
    Ref<GameObject> target;

    static int CamPosId();
    static int DepthTexId();
    static int FovCosineId();
    static int VMatId();
    static int VPMatId();

    // Follows `target` from now on; a null target changes nothing.
    void SetTarget(Transform* target);
    void SetTarget(GameObject* target);
    // Sets one float of the renderer's own property block, keeping its other values.
    static void SetMaterialProperty(Renderer* renderer, int property, float value);

    void Update() override;

protected:
    // Set up on creation when the depth camera and the view material are already set.
    bool ReadyOnCreation() const override { return depthRenderCamera && materialView; }
    // Wires the depth texture, the camera and the per-renderer values.
    void SetUpDepthView() override;
    Camera* DepthCamera() const override { return depthRenderCamera.Get(); }
};

}  // namespace hideout
