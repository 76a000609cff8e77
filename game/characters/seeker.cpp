/*
 * Judges hiders by the seeker's position and heading, and changes state and animation together
 * through one helper. PrepareForPlay has to run before the catch test, which uses the squared
 * reach and wall mask computed there.
 */
#include "game/characters/seeker.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "game/characters/speed_boost_effect.h"

namespace hideout {

void Seeker::PrepareForPlay() {
    catchDistanceSqr = catchDistance * catchDistance;
    wallBitmask = GetWorld().layers.GetMask({"Wall", "Door"});
}

SpeedBoostEffect* Seeker::SpeedTrails() const { return GetGameObject()->GetComponent<SpeedBoostEffect>(); }

bool Seeker::CanCatch(Hider* hider) {
    if (!hider) return false;
    const vec3 d = hider->GetTransform().Position() - cachedTransform->Position();
    const float s = glm::dot(d, d);
    // Squared lengths save a square root: with a reach of 2 the limit is 4, and a hider at exactly
    // 2 units stays free.
    if (!hider->canBeCaught || hider->state == Hider::State::Caught || !(s < catchDistanceSqr)) return false;
    const vec3 dir = glm::normalize(d);
    // A cosine of 0.7 allows about 45 degrees to either side of forward.
    if (!(glm::dot(dir, cachedTransform->Forward()) > 0.7f)) return false;
    RaycastHit hit;
    // A wall behind the hider gives no cover: for a hider at distance 1, a hit at 1.5 (2.25) still
    // allows the catch, while one at 0.5 (0.25) blocks it.
    if (Physics::Get(GetWorld()).Raycast(cachedTransform->Position(), dir, hit, catchDistance, wallBitmask))
        if (!(s < hit.distance * hit.distance)) return false;
    // The reward plays inside the test, so calling it merely to ask would also show the effect.
    if (ParticleSystem* p = particleRewardCatch.Get()) p->Play();
    return true;
}

bool Seeker::CanHear(const Hider* hider) const {
    if (!hider) return false;
    // No ray is cast here, so walls do not muffle a moving hider.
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

}  // namespace hideout
