/*
 * Spins a coin's visual and handles its pickup. A trigger contact has to pass the tag test and the
 * consumed test before OnCollected swaps the idle effect for the collected one and raises the
 * shared event. The coin's own collider doubles as the consumed flag.
 */
#include "game/characters/coin_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/characters/character.h"

namespace hideout {

void CoinController::Update() {
    if (pivot) pivot->Rotate(vec3(0.0f, GetWorld().time.deltaTime * kSpinSpeed, 0.0f));
}

void CoinController::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* o = other->GetGameObject();
    if (!o->CompareTag("Hider") && !o->CompareTag("Seeker")) return;
    // A consumed coin may still receive contacts queued in the same physics step.
    if (Collider* own = collider.Get(); own && !own->Enabled()) return;
    if (Character* character = CharacterOfCollider(other)) OnCollected(character);
}

void CoinController::OnCollected(Character* character) {
    if (ParticleSystem* p = particleNormal.Get()) p->Stop();
    // OnTriggerEnter reads this disabled state, so a second character touching in the same step is
    // turned away.
    if (Collider* c = collider.Get()) c->SetEnabled(false);
    if (pivot) pivot->GetGameObject()->SetActive(false);
    if (ParticleSystem* p = particleCollected.Get()) p->Play();
    if (AudioSource* a = audioSourceCollected.Get()) a->Play();
    if (Trace::Enabled() && character) Trace::Emit("coin", {{"value", value}, {"player", character->isPlayer}});
    // Raised last, so listeners see a coin that is already consumed.
    CoinCollectedEvent.Invoke(character, this);
}

}  // namespace hideout
