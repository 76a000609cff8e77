#pragma once
// Painter: paints with a brush texture under the pointer into the textures of its subjects while
// the pointer is held. Each stroke renders a depth image from the painter's own camera (a copy
// of the main camera's view), then draws every subject's mesh in texture space with a material
// that adds the brush where the surface is seen under the pointer and is the visible one there.
// The depth image has the screen's aspect (its longer side is `textureSize`), so the brush lands
// under the pointer on any screen shape.
#include <memory>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/depth_camera_component.h"

namespace hideout {

class Camera;
class Material;
class PaintedSubject;
class PaintTouchArea;
class Texture;

class Painter : public DepthCameraComponent {
public:
    std::shared_ptr<Material> uvSpaceMaterial;      // texture-space draw with the brush
    std::shared_ptr<Material> fixUVIslandMaterial;  // kept for layouts; not used
    float brushSize = 50.0f;                        // [screen pixels] brush width and height
    Color color{1.0f};
    std::vector<Ref<PaintedSubject>> subjects;  // must not be empty
    int textureSize = 1024;                     // longer side of the depth image
    // Layers drawn into the depth image besides the first subject's: what stands there in front
    // of a subject hides it from the brush. Read at set-up.
    LayerMask occluderMask = 0;
    std::shared_ptr<Texture> brushTexture;      // brush shape (alpha); empty = a square
    Ref<Camera> camera;                         // the painter's own camera, made at set-up
    // Copy the main camera's view before every stroke instead of once at creation (in play the
    // main camera follows the player).
    bool followMainCamera = false;
    // Strokes come only from presses `touchArea` took (see paint_touch_area.h), at that press's
    // position; otherwise any held pointer paints. With the area gone nothing paints.
    bool strokesFromTouchArea = false;
    Ref<PaintTouchArea> touchArea;

    // One stroke at the current pointer position, or at `pointer` (screen pixels).
    void Paint();
    void Paint(vec2 pointer);
    void RenderToDepthTexture();

    // Whether the main camera sees one of the subjects first under the screen pixel (a ray
    // against the colliders; a subject without a collider is never found).
    bool IsOverSubject(vec2 pointer) const;

    // The depth image's size for a screen: the screen's aspect with the longer side `longSide`.
    static glm::ivec2 DepthTextureSize(glm::ivec2 screen, int longSide);

    // The brush rectangle (x, y, width, height) in screen fractions, top-left origin, for a
    // pointer at `pointer` pixels on a `screen` sized screen, and the same clamped to the screen.
    static vec4 BrushRect(vec2 pointer, vec2 screen, float brushSize);
    static vec4 BrushClamp(const vec4& rect);

    void Update() override;

protected:
    // Set up on creation when the subjects are already set.
    bool ReadyOnCreation() const override { return !subjects.empty(); }
    // Makes the depth image and the camera.
    void SetUpDepthView() override;
    Camera* DepthCamera() const override;

private:
    void CopyMainView(const Camera& main, Camera& own);
    void FitDepthTextureToScreen();
    bool warnedEmpty_ = false;
};

}  // namespace hideout
