#include "game/characters/character.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace hideout {

void Character::Teleport(const vec3& position) {
    GetTransform().SetPosition(position);
    OnTeleport.Invoke(position);
}

Character* CharacterOfCollider(const Collider* collider) {
    if (!collider || !collider->IsAlive()) return nullptr;
    Rigidbody* body = collider->AttachedRigidbody();
    if (!body) return nullptr;
    return body->GetGameObject()->GetComponent<Character>();
}

}  // namespace hideout
