/*
 * Turns a Transform and lens settings into view and projection matrices, and converts points
 * between world, viewport and screen space in both directions. Awake and OnDestroy keep the camera
 * listed in its world's RenderSystem, and Main searches that list for the tagged camera. World and
 * screen points meet in viewport space; the steps between viewport and screen apply rect and the y
 * flip. Sizes come from targetTexture if set, else from the world's screen, so results change with
 * the target.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace hideout {

void Camera::Awake() { RenderSystem::Get(GetWorld()).Register(this); }

void Camera::OnDestroy() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Unregister(this);
}

Camera* Camera::Main() {
    if (!World::HasCurrent()) return nullptr;
    auto* rs = World::Current().GetSystem<RenderSystem>();
    if (!rs) return nullptr;
    for (Camera* c : rs->Cameras())
        if (c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::Render() { RenderSystem::Get(GetWorld()).RenderCamera(*this); }

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string replacementTag) {
    replacementShader_ = std::move(shader);
    replacementTag_ = std::move(replacementTag);
}

void Camera::ResetReplacementShader() {
    replacementShader_.reset();
    replacementTag_.clear();
}

// A half-width rect on a 540 pixel target gives 270. The minimum of 1 keeps Aspect and the screen
// conversions from dividing by zero.
int Camera::PixelWidth() const {
    const int w = targetTexture ? targetTexture->Width() : GetWorld().screen.width;
    return std::max(1, int(std::lround(float(w) * rect.z)));
}

int Camera::PixelHeight() const {
    const int h = targetTexture ? targetTexture->Height() : GetWorld().screen.height;
    return std::max(1, int(std::lround(float(h) * rect.w)));
}

float Camera::Aspect() const { return float(PixelWidth()) / float(PixelHeight()); }

// Moves the camera to the origin first, then undoes its rotation; the Transform's scale takes no
// part.
mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return glm::mat4_cast(glm::inverse(t.Rotation())) * glm::translate(mat4(1.0f), -t.Position());
}

mat4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    return glm::translate(mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

// Near is held above zero and far at least 0.001 beyond it, so the depth range cannot collapse or
// invert.
mat4 Camera::ProjectionMatrix() const {
    const float n = std::max(1e-4f, nearClipPlane);
    const float f = std::max(n + 1e-3f, farClipPlane);
    const float aspect = Aspect();
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                               orthographicSize, n, f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect, n, f);
}

// The returned z is the view-space distance, not clip depth, so it can be fed back into
// ViewportToWorldPoint. A negative z means the point lies behind the camera.
vec3 Camera::WorldToViewportPoint(const vec3& world) const {
    const vec4 view = WorldToCameraMatrix() * vec4(world, 1.0f);
    const vec4 clip = ProjectionMatrix() * view;
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

// With a full rect on 540 x 960, viewport (0.5, 0.25) gives x 270 and 240 pixels up from the
// bottom, hence y 720 from the top.
vec3 Camera::ViewportToScreenPoint(const vec3& vp) const {
    const float tw = float(targetTexture ? targetTexture->Width() : GetWorld().screen.width);
    const float th = float(targetTexture ? targetTexture->Height() : GetWorld().screen.height);
    const float px = rect.x * tw + vp.x * float(PixelWidth());
    const float pyUp = rect.y * th + vp.y * float(PixelHeight());
    return vec3(px, th - pyUp, vp.z);
}

vec3 Camera::ScreenToViewportPoint(const vec3& s) const {
    const float tw = float(targetTexture ? targetTexture->Width() : GetWorld().screen.width);
    const float th = float(targetTexture ? targetTexture->Height() : GetWorld().screen.height);
    const float pyUp = th - s.y;
    return vec3((s.x - rect.x * tw) / float(PixelWidth()), (pyUp - rect.y * th) / float(PixelHeight()), s.z);
}

vec3 Camera::WorldToScreenPoint(const vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

vec3 Camera::ViewportToWorldPoint(const vec3& vp) const {
    const float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    vec3 view;
    if (orthographic) {
        view = vec3(nx * orthographicSize * Aspect(), ny * orthographicSize, vp.z);
    } else {
        // Half the view height at distance z is z times the tangent of half the angle: at 60
        // degrees and z = 10 about 5.77 units.
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        view = vec3(nx * vp.z * t * Aspect(), ny * vp.z * t, vp.z);
    }
    return vec3(CameraToWorldMatrix() * vec4(view, 1.0f));
}

vec3 Camera::ScreenToWorldPoint(const vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane. Orthographic rays share the forward direction; perspective
// rays aim at the same viewport point one unit deeper.
Ray Camera::ViewportPointToRay(const vec3& vp) const {
    Ray r;
    r.origin = ViewportToWorldPoint(vec3(vp.x, vp.y, nearClipPlane));
    if (orthographic) {
        r.direction = GetTransform().Forward();
    } else {
        const vec3 far = ViewportToWorldPoint(vec3(vp.x, vp.y, nearClipPlane + 1.0f));
        r.direction = glm::normalize(far - r.origin);
    }
    return r;
}

Ray Camera::ScreenPointToRay(const vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace hideout
