#include "game/characters/seeker.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"

namespace hideout {

void Seeker::Awake() {
    cachedTransform = &GetTransform();
    const Layers& layers = GetWorld().layers;
    waterLayer = layers.NameToLayer("Water");
    layerMaskGround = layers.GetMask({"Floor", "Water", "Wall"});
}

void Seeker::SetLayerAsPlayer() {
    const Layers& layers = GetWorld().layers;
    GetGameObject()->SetLayer(layers.NameToLayer("Player"));
    if (Collider* c = mainCollider.Get()) c->GetGameObject()->SetLayer(layers.NameToLayer("PlayerTrigger"));
}

void Seeker::SetLayerAsAI() {
    const Layers& layers = GetWorld().layers;
    GetGameObject()->SetLayer(layers.NameToLayer("AI"));
    if (Collider* c = mainCollider.Get()) c->GetGameObject()->SetLayer(layers.NameToLayer("AITrigger"));
}

void Seeker::StartGame() {
    isPlaying = true;
    catchDistanceSqr = catchDistance * catchDistance;
    roster = Roster::Current();
    wallBitmask = GetWorld().layers.GetMask({"Wall", "Door"});
    OnStartGame.Invoke();
}

void Seeker::StopGame() {
    isPlaying = false;
    OnStopGame.Invoke();
}

bool Seeker::CanCatch(Hider* hider) {
    if (!hider) return false;
    const vec3 d = hider->GetTransform().Position() - cachedTransform->Position();
    const float s = glm::dot(d, d);
    if (!hider->canBeCaught || hider->state == Hider::State::Caught || !(s < catchDistanceSqr)) return false;
    const vec3 dir = glm::normalize(d);
    if (!(glm::dot(dir, cachedTransform->Forward()) > 0.7f)) return false;
    RaycastHit hit;
    if (Physics::Get(GetWorld()).Raycast(cachedTransform->Position(), dir, hit, catchDistance, wallBitmask))
        if (!(s < hit.distance * hit.distance)) return false;
    if (ParticleSystem* p = particleRewardCatch.Get()) p->Play();
    return true;
}

bool Seeker::CanHear(const Hider* hider) const {
    if (!hider) return false;
    return glm::distance(hider->GetTransform().Position(), cachedTransform->Position()) < hearDistance &&
           hider->state == Hider::State::Move;
}

void Seeker::CheckCatchHiders() {
    ForEachHider(Hiders(), [&](Hider* h) {
        if (CanCatch(h)) h->GetCaught();
    });
}

void Seeker::Enter(State s, const char* animation) {
    state = s;
    if (Animator* a = animator.Get()) a->Play(animation, 0, 0.0f);
}

void Seeker::ToStartState() { Enter(State::Start, "idle"); }
void Seeker::ToSeekState() { Enter(State::Seek, "walk"); }
void Seeker::ToLookState() { Enter(State::Look, "idle"); }
void Seeker::ToHearState() { Enter(State::Hear, "idle"); }
void Seeker::ToWinState() { Enter(State::Win, "celebrate"); }
void Seeker::ToLoseState() { Enter(State::Lose, "idle"); }

void Seeker::SetAnimationSpeed(float speed) {
    if (Animator* a = animator.Get()) a->speed = speed;
}

void Seeker::FixedUpdate() {
    if ((fixedUpdateFrameCount & 3) == 0) {
        RaycastHit hit;
        if (Physics::Get(GetWorld()).Raycast(cachedTransform->Position() + kUp, -kUp, hit, 1.5f, layerMaskGround))
            isOnLand = !(hit.collider && hit.collider->GetGameObject()->Layer() == waterLayer);
    }
    ++fixedUpdateFrameCount;
}

}  // namespace hideout
