#pragma once
// PooledEffects: the particle effects a level rule is playing, taken from a pool and given back
// once they have played out (or all at once when the rule ends). Neither playing nor giving back
// allocates once the pool and the list are warm.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {
class ParticleSystem;
}

namespace hideout::alt {

class ComponentPoolFactory;

class PooledEffects {
public:
    explicit PooledEffects(size_t room) { _effects.reserve(room); }

    // Plays a copy from `pool` at `position` (world), turned by `euler` degrees (local); nothing
    // when the pool gives none.
    void Play(ComponentPoolFactory* pool, const vec3& position, const vec3& euler = vec3(0.0f));
    // Gives back to `pool` the effects that have played out.
    void ReleaseDead(ComponentPoolFactory* pool);
    // Forgets them all (the pool takes every copy back itself).
    void Clear() { _effects.clear(); }
    size_t Count() const { return _effects.size(); }

private:
    std::vector<Ref<ParticleSystem>> _effects;
};

}  // namespace hideout::alt
