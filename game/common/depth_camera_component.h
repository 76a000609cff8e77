#pragma once
// DepthCameraComponent: the base of a component whose camera renders scene depth into a texture
// of its own through a replacement shader (the painter's depth image, the seeker's view
// shading). It is set up once: on creation when the layout has already given it what it needs
// (objects built inactive), else at its first frame; at its end the texture is taken off the
// camera and released.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace hideout {

class Camera;
class Shader;

class DepthCameraComponent : public Component {
public:
    std::shared_ptr<RenderTexture> depthTexture;
    std::shared_ptr<Shader> depthReplacementShader;  // draws the depth image

    void SetUp();
    bool IsSetUp() const { return setUp_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    // Whether the layout's fields are set when the component is created.
    virtual bool ReadyOnCreation() const = 0;
    // The component's own set-up, run once by SetUp.
    virtual void SetUpDepthView() = 0;
    // The camera that renders the depth image, if any.
    virtual Camera* DepthCamera() const = 0;

    // Makes depthTexture: `width` x `height` with a 16-bit depth buffer, named `name`.
    void MakeDepthTexture(int width, int height, RenderTextureFormat format, TextureFilter filter, const char* name);
    // Points `camera` at depthTexture and, when there is one, at the replacement shader; false
    // when there is none (the camera then draws colours).
    bool RenderDepthWith(Camera& camera);

private:
    bool setUp_ = false;
};

}  // namespace hideout
