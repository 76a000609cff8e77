/*
 * Runs a character's level play and watches the ground below it. Awake looks up the layers that
 * FixedUpdate needs, while StartGame and StopGame change isPlaying before they raise their events,
 * so a listener reads the new state.
 */
#include "game/characters/character.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace hideout {

void Character::Awake() {
    cachedTransform = &GetTransform();
    const Layers& layers = GetWorld().layers;
    waterLayer = layers.NameToLayer("Water");
    layerMaskGround = layers.GetMask({"Floor", "Water", "Wall"});
}

void Character::StartGame() {
    isPlaying = true;
    roster = Roster::Current();
    // The roster is already set here, so overrides and listeners can call Hiders().
    PrepareForPlay();
    OnStartGame.Invoke();
}

void Character::StopGame() {
    isPlaying = false;
    OnStopGame.Invoke();
}

void Character::SetLayers(const char* own, const char* trigger) {
    const Layers& layers = GetWorld().layers;
    GetGameObject()->SetLayer(layers.NameToLayer(own));
    if (Collider* c = mainCollider.Get()) c->GetGameObject()->SetLayer(layers.NameToLayer(trigger));
}

void Character::SetLayerAsPlayer() { SetLayers("Player", "PlayerTrigger"); }
void Character::SetLayerAsAI() { SetLayers("AI", "AITrigger"); }

void Character::SetAnimationSpeed(float speed) {
    if (Animator* a = animator.Get()) a->speed = speed;
}

void Character::Teleport(const vec3& position) {
    GetTransform().SetPosition(position);
    OnTeleport.Invoke(position);
}

void Character::FixedUpdate() {
    if ((fixedUpdateFrameCount & 3) == 0) {
        RaycastHit hit;
        // Starting 1 above the position with length 1.5, the ray ends 0.5 below it.
        if (Physics::Get(GetWorld()).Raycast(cachedTransform->Position() + kUp, -kUp, hit, 1.5f, layerMaskGround)) {
            const bool onLand = !(hit.collider && hit.collider->GetGameObject()->Layer() == waterLayer);
            // SetOnLand is virtual, so an override hears of changes, not of repeated probes.
            if (onLand != isOnLand) SetOnLand(onLand);
        }
    }
    ++fixedUpdateFrameCount;
}

Character* CharacterOfCollider(const Collider* collider) {
    if (!collider || !collider->IsAlive()) return nullptr;
    Rigidbody* body = collider->AttachedRigidbody();
    if (!body) return nullptr;
    // The component is looked up on the body's object because the collider may sit on a child, as
    // the trigger does.
    return body->GetGameObject()->GetComponent<Character>();
}

}  // namespace hideout
