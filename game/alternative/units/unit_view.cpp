/*
 * Keeps a unit's role, drawing and vision in step: SetIsVictim() changes the layer and the radars
 * together, SetIsVisible() switches the body's renderers and SetIsAI() the behaviour graph. Sight
 * is left to the two radar views, the forward one being asked first. The layout references used
 * here may be empty, and a unit without a radar, graph or capsule simply goes without that part.
 */
#include "game/alternative/units/unit_view.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/units/circle_radar_view.h"
#include "game/alternative/units/radar_view.h"

namespace hideout::alt {
namespace {

// A hidden view is inactive and counts as seeing nothing, whatever its GetSeenVictim() would still
// return.
template <class V>
Collider* SeenBy(const Ref<V>& view) {
    V* v = view.Get();
    return v && v->IsActiveAndEnabled() ? v->GetSeenVictim() : nullptr;
}

// The collider may sit on a child object of the unit, so the search goes up through the parents.
UnitView* UnitOf(Collider* collider) {
    return collider ? collider->GetGameObject()->GetComponentInParent<UnitView>() : nullptr;
}

}  // namespace

void UnitView::Awake() {
    if (Animator* graph = _enemyBehaviour.Get()) graph->SetEnabled(false);
}

void UnitView::SetIsVictim(bool isVictim) {
    _isVictim = isVictim;
    GetGameObject()->SetLayer(LayerUtils::GetVictimLayer(isVictim));
    ShowRadars(!isVictim);
}

void UnitView::SetIsVisible(bool isVisible) {
    _isVisible = isVisible;
    for (const Ref<MeshRenderer>& part : _meshRenderers)
        if (MeshRenderer* r = part.Get()) r->SetEnabled(isVisible);
}

void UnitView::SetIsAI(bool isAI) {
    if (Animator* graph = _enemyBehaviour.Get()) graph->SetEnabled(isAI);
}

float UnitView::Radius() const {
    const CharacterController* capsule = _capsuleCollider.Get();
    return capsule ? capsule->radius : 0.0f;
}

// Switches the renderers directly instead of calling SetIsVisible(), so IsVisible() keeps the
// value it had before the catch.
void UnitView::Die() {
    PlayAnimation(AnimationType::Died);
    for (const Ref<MeshRenderer>& part : _meshRenderers)
        if (MeshRenderer* r = part.Get()) r->SetEnabled(true);
    SetIsAI(false);
    // On "Default" like a seeker, but blind: the radars stay hidden (not shown for a moment).
    _isVictim = false;
    GetGameObject()->SetLayer(LayerUtils::GetVictimLayer(false));
    ShowRadars(false);
}

void UnitView::FireNodeEnter(Node* node) { _nodeEntered.Invoke(node); }

void UnitView::RestartNodes() {
    Animator* graph = _enemyBehaviour.Get();
    if (!graph) return;
    graph->Rebind();
    graph->speed = 0.0f;
}

Collider* UnitView::GetSeenVictim() const {
    if (_isVictim) return nullptr;
    if (Collider* c = SeenBy(_radar)) return c;
    return SeenBy(_circleRadar);
}

UnitView* UnitView::SeenVictimUnit() const {
    if (_isVictim) return nullptr;
    // Tests for a unit, not just a collider: if the fan sees a unitless object on "Victim",
    // GetSeenVictim() returns that object, while this goes on to ask the disc.
    if (UnitView* u = UnitOf(SeenBy(_radar))) return u;
    return UnitOf(SeenBy(_circleRadar));
}

// Reads the materials once, and again only when the number of parts changes. An empty part still
// gets a null entry, because SetOutline() uses the same index for both lists.
void UnitView::RememberBaseMaterials() {
    if (baseMaterials_.size() == _meshRenderers.size()) return;
    baseMaterials_.clear();
    for (const Ref<MeshRenderer>& part : _meshRenderers) {
        const MeshRenderer* r = part.Get();
        baseMaterials_.push_back(r ? r->SharedMaterial() : nullptr);
    }
}

void UnitView::SetOutline(const std::vector<std::shared_ptr<Material>>* materials) {
    RememberBaseMaterials();
    for (size_t i = 0; i < _meshRenderers.size(); ++i) {
        MeshRenderer* r = _meshRenderers[i].Get();
        if (!r) continue;
        // Rebuilt from the remembered material each time, so repeated calls do not pile up: with
        // two outline materials a part has three after one call or five.
        r->sharedMaterials.clear();
        r->sharedMaterials.push_back(baseMaterials_[i]);
        if (materials) r->sharedMaterials.insert(r->sharedMaterials.end(), materials->begin(), materials->end());
    }
}

void UnitView::ShowRadars(bool show) {
    RadarView* fan = _radar.Get();
    CircleRadarView* disc = _circleRadar.Get();
    // Has to be read before SetActive() changes the answer. One active view is enough to count as
    // shown, and then the clipping is not redone.
    const bool wasShown = (fan && fan->GetGameObject()->ActiveSelf()) || (disc && disc->GetGameObject()->ActiveSelf());
    if (fan) fan->GetGameObject()->SetActive(show);
    if (disc) disc->GetGameObject()->SetActive(show);
    // A view that comes back cut as it was when hidden (or not cut at all, when new) would see
    // through the walls around the unit now until its next update: cut it at once.
    if (show && !wasShown) {
        if (fan) fan->UpdateClipping();
        if (disc) disc->UpdateClipping();
    }
}

}  // namespace hideout::alt
