#pragma once
// Camera: renders the layers in its culling mask from its Transform, to the screen or into a
// target RenderTexture. Enabled cameras render every frame in order of `depth`; Render() draws one
// on demand (a disabled camera only renders that way). All projection math works headless.
//
// Conventions: view space is left-handed (+z forward from the camera). worldToCameraMatrix maps
// world to that space; projectionMatrix maps it to OpenGL clip space (z in -1..1).
// Viewport points: x, y in 0..1 from the bottom-left, z = distance in front of the camera.
// Screen points: pixels of the target (window or texture), origin top-left, y down, as Input and
// the 2D overlay use; z = distance in front of the camera.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace hideout {

class RenderTexture;
class Shader;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
    vec3 origin{0.0f};
    vec3 direction{0, 0, 1};
    vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // [deg] vertical
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.55f, 0.75f, 0.95f, 1.0f};
    LayerMask cullingMask = kAllLayers;
    std::shared_ptr<RenderTexture> targetTexture;
    float depth = 0.0f;  // lower renders first
    // Normalized viewport rectangle (x, y from bottom-left, width, height).
    vec4 rect{0, 0, 1, 1};

    // The enabled camera tagged "MainCamera" in the current world, or nullptr.
    static Camera* Main();

    // Renders now (into targetTexture or the screen) even when disabled.
    void Render();
    // Draw every object with `shader`. Empty tag: all objects; otherwise only objects whose
    // shader has that tag with the same value as `shader`'s.
    void SetReplacementShader(std::shared_ptr<Shader> shader, std::string replacementTag);
    void ResetReplacementShader();
    const std::shared_ptr<Shader>& ReplacementShader() const { return replacementShader_; }
    const std::string& ReplacementTag() const { return replacementTag_; }

    // Target size in pixels (target texture or the world's screen).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    mat4 WorldToCameraMatrix() const;
    mat4 CameraToWorldMatrix() const;
    mat4 ProjectionMatrix() const;
    mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    vec3 WorldToViewportPoint(const vec3& world) const;
    vec3 WorldToScreenPoint(const vec3& world) const;
    vec3 ViewportToWorldPoint(const vec3& viewport) const;
    vec3 ScreenToWorldPoint(const vec3& screen) const;
    vec3 ScreenToViewportPoint(const vec3& screen) const;
    vec3 ViewportToScreenPoint(const vec3& viewport) const;
    Ray ViewportPointToRay(const vec3& viewport) const;
    Ray ScreenPointToRay(const vec3& screen) const;
    Ray ScreenPointToRay(vec2 screen) const { return ScreenPointToRay(vec3(screen, 0.0f)); }

    // Frame number of the last render (0 = never); render count for tests and tools.
    uint64_t lastRenderedFrame = 0;
    uint64_t renderCount = 0;

    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Shader> replacementShader_;
    std::string replacementTag_;
};

}  // namespace hideout
