/*
 * Announces each light to its world's RenderSystem on Awake and withdraws it on destruction.
 */
#include "engine/render/light.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace hideout {

vec3 Light::Direction() const { return GetTransform().Forward(); }

void Light::Awake() { RenderSystem::Get(GetWorld()).Register(this); }

void Light::OnDestroy() {
    // Does nothing when the world has no RenderSystem.
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Unregister(this);
}

}  // namespace hideout
