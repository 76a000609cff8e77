#pragma once
// RadarVisualizer: shades what the seeker sees, with occlusion. A depth camera at the seeker's
// eye renders scene depth into a float texture; the shared view material gets that texture, the
// eye's ground position and flat heading, the cosine of the view angle and the depth camera's
// matrices. Two renderers draw with it, told apart by "_Visible" (1 = in view, 0 = the rest).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class Camera;
class GameObject;
class Material;
class Renderer;
class RenderTexture;
class Shader;
class Transform;

class RadarVisualizer : public Component {
public:
    vec3 offset{0.0f};              // added to the target's position
    Ref<Camera> depthRenderCamera;  // renders depth from the seeker's place
    std::shared_ptr<RenderTexture> depthTexture;
    int textureWith = 512;
    int textureHeight = 256;
    float fov = 60.0f;                               // [deg] from the heading to the edge of view
    std::shared_ptr<Shader> depthReplacementShader;  // optional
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

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Wires the depth texture, the camera and the per-renderer values. Runs on creation when the
    // layout fields are already set (objects built inactive), else at the first frame.
    void SetUp();
    bool IsSetUp() const { return setUp_; }

private:
    bool setUp_ = false;
};

}  // namespace hideout
