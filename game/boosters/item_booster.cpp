#include "game/boosters/item_booster.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/boosters/booster.h"
#include "game/characters/character.h"

namespace hideout {

void ItemBooster::OnTriggerEnter(Collider* other) {
    // Contacts queued in the same physics step may still arrive after the pickup was taken.
    if (!IsActiveAndEnabled()) return;
    Character* character = CharacterOfCollider(other);
    if (!character || !character->isPlayer) return;
    if (Booster* booster = Booster::Of(type)) {
        if (!booster->AppliesTo(*character)) return;
        booster->ApplyTo(*character, BoosterSource::Pickup);
    }
    if (ParticleSystem* p = particleSystemOnPick.Get()) p->Play();
    if (Collider* c = collider.Get()) c->GetGameObject()->SetActive(false);
    if (GameObject* v = visual.Get()) v->SetActive(false);
}

}  // namespace hideout
