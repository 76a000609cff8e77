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
#include "game/paint/moving_effect.h"

namespace hideout {

void Hider::Awake() {
    cachedTransform = &GetTransform();
    const Layers& layers = GetWorld().layers;
    waterLayer = layers.NameToLayer("Water");
    layerInvisible = layers.NameToLayer("Invisible");
    layerDefault = layers.NameToLayer("Default");
    layerMaskGround = layers.GetMask({"Floor", "Water", "Wall"});
}

void Hider::SetLayers(const char* own, const char* trigger) {
    const Layers& layers = GetWorld().layers;
    GetGameObject()->SetLayer(layers.NameToLayer(own));
    if (Collider* c = mainCollider.Get()) c->GetGameObject()->SetLayer(layers.NameToLayer(trigger));
}

void Hider::SetLayerAsPlayer() { SetLayers("Player", "PlayerTrigger"); }
void Hider::SetLayerAsAI() { SetLayers("AI", "AITrigger"); }

void Hider::StartGame() {
    isPlaying = true;
    roster = Roster::Current();
    seeker = roster ? roster->seeker.Get() : nullptr;
    OnStartGame.Invoke();
}

void Hider::StopGame() {
    isPlaying = false;
    OnStopGame.Invoke();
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

void Hider::SetAnimationSpeed(float speed) {
    if (Animator* a = animator.Get()) a->speed = speed;
}

void Hider::Update() {
    if (isPlaying && state != State::Caught && canRescueOthers) CheckRescueHiders();
}

void Hider::CheckRescueHiders() {
    const vec3 here = cachedTransform->Position();
    ForEachHider(Hiders(), [&](Hider* other) {
        if (other == this || other->state != State::Caught || !other->canBeRescued) return;
        if (glm::distance(here, other->GetTransform().Position()) < rescueDistance) {
            other->GetReleased(this);
            if (ParticleSystem* p = particleRewardRescue.Get()) p->Play();
        }
    });
}

void Hider::FixedUpdate() {
    if ((fixedUpdateFrameCount & 3) == 0) {
        RaycastHit hit;
        const vec3 origin = cachedTransform->Position() + kUp;
        if (Physics::Get(GetWorld()).Raycast(origin, -kUp, hit, 1.5f, layerMaskGround)) {
            const bool water = hit.collider && hit.collider->GetGameObject()->Layer() == waterLayer;
            if (water) {
                if (isOnLand) SetOnLand(false);
            } else if (!isOnLand) {
                SetOnLand(true);
            }
        }
    }
    ++fixedUpdateFrameCount;
}

}  // namespace hideout
