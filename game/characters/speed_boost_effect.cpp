/*
 * Ties the visibility of two trail objects to the component's enabled state and copies the feet's
 * positions to them. Left and right are handled apart, so a missing object affects its own side
 * only.
 */
#include "game/characters/speed_boost_effect.h"

#include "engine/core/game_object.h"

namespace hideout {

void SpeedBoostEffect::ShowTrails(bool shown) {
    if (GameObject* l = vfxLeftTransform.Get()) l->SetActive(shown);
    if (GameObject* r = vfxRightTransform.Get()) r->SetActive(shown);
}

void SpeedBoostEffect::OnEnable() { ShowTrails(true); }
void SpeedBoostEffect::OnDisable() { ShowTrails(false); }

// Copies positions only; the trails keep their own rotation.
void SpeedBoostEffect::LateUpdate() {
    if (GameObject* vfx = vfxLeftTransform.Get())
        if (GameObject* foot = footLeftTransform.Get())
            vfx->GetTransform().SetPosition(foot->GetTransform().Position());
    if (GameObject* vfx = vfxRightTransform.Get())
        if (GameObject* foot = footRightTransform.Get())
            vfx->GetTransform().SetPosition(foot->GetTransform().Position());
}

}  // namespace hideout
