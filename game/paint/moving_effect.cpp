/*
 * Restarts the particle system matching the surface; a slot left unassigned plays nothing.
 */
#include "game/paint/moving_effect.h"

#include "engine/render/particle_system.h"

namespace hideout {

void MovingEffect::OnStartMove(bool onLand) {
    if (ParticleSystem* p = onLand ? particleSmoke.Get() : particleWave.Get()) p->Play();
}

}  // namespace hideout
