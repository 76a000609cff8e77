#include "game/alternative/units/unit_view.h"

#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/renderer.h"
#include "game/alternative/core/layer_utils.h"

namespace hideout::alt {

void UnitView::SetIsVictim(bool isVictim) {
    _isVictim = isVictim;
    GetGameObject()->SetLayer(LayerUtils::GetVictimLayer(isVictim));
}

void UnitView::SetIsVisible(bool isVisible) {
    _isVisible = isVisible;
    if (MeshRenderer* body = _meshRenderer.Get()) body->SetEnabled(isVisible);
}

float UnitView::Radius() const {
    const CapsuleCollider* capsule = _capsuleCollider.Get();
    return capsule ? capsule->radius : 0.0f;
}

}  // namespace hideout::alt
