#include "game/characters/hider.h"

#include "engine/animation/animator.h"
#include "engine/animation/character_poser.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "game/characters/cage_effect.h"
#include "game/characters/seeker.h"
#include "game/characters/speed_boost_effect.h"
#include "game/paint/moving_effect.h"

namespace hideout {

void Hider::Awake() {
    Character::Awake();
    const Layers& layers = GetWorld().layers;
    layerInvisible = layers.NameToLayer("Invisible");
    layerDefault = layers.NameToLayer("Default");
}

void Hider::PrepareForPlay() { seeker = roster ? roster->seeker.Get() : nullptr; }

SkinnedMeshRenderer* Hider::BodyRenderer() const { return bodyRenderers.empty() ? nullptr : bodyRenderers[0].Get(); }

SpeedBoostEffect* Hider::SpeedTrails() const {
    // The trails sit on the moving-effect object; a hider without one may carry them elsewhere.
    if (MovingEffect* moving = movingEffect.Get()) return moving->GetGameObject()->GetComponent<SpeedBoostEffect>();
    return GetGameObject()->GetComponentInChildren<SpeedBoostEffect>(true);
}

void Hider::PlayFromStart(const char* stateName) {
    if (Animator* a = animator.Get()) a->Play(stateName, 0, 0.0f);
}

void Hider::ToIdleState() {
    state = State::Idle;
    PlayFromStart("idle");
}

void Hider::ToMoveState() {
    state = State::Move;
    PlayFromStart("walk");
    if (MovingEffect* effect = movingEffect.Get()) effect->OnStartMove(isOnLand);
}

void Hider::ToWinState() {
    state = State::Win;
    PlayFromStart("celebrate");
}

void Hider::GetCaught() {
    state = State::Caught;
    if (Roster* r = roster.Get()) r->caughtFrame = UINT64_MAX;  // the rescue list gathers again
    if (Animator* a = animator.Get()) a->CrossFade("idle", 0.25f, 0);
    if (CharacterPoser* p = poser.Get()) p->overrideMotion = "caught";
    if (CageEffect* cage = cageEffect.Get()) cage->Play();
    OnGetCaught.Invoke(this);
}

void Hider::GetReleased(Hider* subject) {
    state = State::Idle;
    if (Animator* a = animator.Get()) a->CrossFade("idle", 0.25f, 0);
    if (CharacterPoser* p = poser.Get()) p->overrideMotion.clear();
    if (CageEffect* cage = cageEffect.Get()) cage->Stop();
    OnGetReleased.Invoke(subject, this);
}

void Hider::SetOnLand(bool flag) {
    isOnLand = flag;
    PlayFromStart("walk");
}

void Hider::SetVisibleToSeeker(bool flag) {
    const int layer = flag ? layerDefault : layerInvisible;
    for (auto& object : seekerInvisibleObjects)
        if (GameObject* o = object.Get()) o->SetLayer(layer);
}

void Hider::Update() {
    if (isPlaying && state != State::Caught && canRescueOthers) CheckRescueHiders();
}

// Looks only at the hiders caught when the roster's list was gathered: the others cannot be
// rescued, so the result and its order are those of a walk over the whole roster, for the cost of
// the caught ones. The list is gathered by the frame's first test and again after a catch; a
// hider freed since stays on it until then and is passed over as it is no longer caught.
void Hider::CheckRescueHiders() {
    Roster* r = roster.Get();
    if (!r) return;
    const uint64_t frame = GetWorld().time.frameCount;
    if (r->caughtFrame != frame) {
        r->caughtFrame = frame;
        r->caught.clear();
        ForEachHider(&r->hiders, [&](Hider* h) {
            if (h->state == State::Caught) r->caught.push_back(h);
        });
    }
    const vec3 here = cachedTransform->Position();
    for (size_t i = 0; i < r->caught.size(); ++i) {
        Hider* other = r->caught[i].Get();
        if (!other || other == this || other->state != State::Caught || !other->canBeRescued) continue;
        if (glm::distance(here, other->GetTransform().Position()) < rescueDistance) {
            other->GetReleased(this);
            if (ParticleSystem* p = particleRewardRescue.Get()) p->Play();
        }
    }
}

}  // namespace hideout
