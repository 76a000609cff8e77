#include "game/boosters/item_booster.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/boosters/ignore_wall.h"
#include "game/boosters/invisibility.h"
#include "game/boosters/speed_booster.h"
#include "game/characters/character.h"
#include "game/characters/hider.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker.h"
#include "game/characters/seeker_player_controller.h"

namespace hideout {

const char* BoosterTraceName(ItemBooster::Type type) {
    switch (type) {
        case ItemBooster::Type::Invisible:
            return "invisible";
        case ItemBooster::Type::SpeedUp:
            return "speed";
        case ItemBooster::Type::IgnoreWall:
            return "ignore_wall";
    }
    return "unknown";
}

void ItemBooster::OnTriggerEnter(Collider* other) {
    // Contacts queued in the same physics step may still arrive after the pickup was taken.
    if (!IsActiveAndEnabled()) return;
    Character* character = CharacterOfCollider(other);
    if (!character || !character->isPlayer) return;
    auto* hider = dynamic_cast<Hider*>(character);
    auto* seeker = dynamic_cast<Seeker*>(character);
    switch (type) {
        case Type::Invisible:
            if (!hider) return;
            if (Invisibility* inv = Invisibility::Instance())
                inv->StartSequence(inv->MakeHiderInvisibleForSeconds(hider, inv->duration, BoosterSource::Pickup));
            break;
        case Type::IgnoreWall:
            if (IgnoreWall* iw = IgnoreWall::Instance()) {
                if (hider)
                    iw->ApplyToTarget(hider, BoosterSource::Pickup);
                else if (seeker)
                    iw->ApplyToTarget(seeker, BoosterSource::Pickup);
            }
            break;
        case Type::SpeedUp:
            if (SpeedBooster* sb = SpeedBooster::Instance()) {
                GameObject* o = character->GetGameObject();
                if (hider) {
                    if (auto* c = o->GetComponent<HiderPlayerController>()) sb->SetTarget(c, BoosterSource::Pickup);
                } else if (seeker) {
                    if (auto* c = o->GetComponent<SeekerPlayerController>()) sb->SetTarget(c, BoosterSource::Pickup);
                }
            }
            break;
        default:
            return;
    }
    if (ParticleSystem* p = particleSystemOnPick.Get()) p->Play();
    if (Collider* c = collider.Get()) c->GetGameObject()->SetActive(false);
    if (GameObject* v = visual.Get()) v->SetActive(false);
}

}  // namespace hideout
