/*
 * Starts pooled particle effects and keeps a list of those in flight, from which a later pass
 * hands the finished ones back to their pool.
 */
#include "game/alternative/level/pooled_effects.h"

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/alternative/level/component_pool_factory.h"

namespace hideout::alt {

void PooledEffects::Play(ComponentPoolFactory* pool, const vec3& position, const vec3& euler) {
    ParticleSystem* effect = pool ? pool->Get<ParticleSystem>() : nullptr;
    if (!effect) return;
    Transform& t = effect->GetTransform();
    t.SetPosition(position);
    t.SetLocalEulerAngles(euler);
    effect->Stop(true);
    effect->Play();
    _effects.push_back(Ref<ParticleSystem>(effect));
}

void PooledEffects::ReleaseDead(ComponentPoolFactory* pool) {
    // Walks from the back, so an erase moves only entries already visited; an entry whose effect
    // no longer exists is dropped without a release.
    for (size_t i = _effects.size(); i-- > 0;) {
        ParticleSystem* effect = _effects[i].Get();
        if (effect && effect->IsAlive()) continue;
        if (effect && pool) pool->Release(effect);
        _effects.erase(_effects.begin() + std::ptrdiff_t(i));
    }
}

}  // namespace hideout::alt
