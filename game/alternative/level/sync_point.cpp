/*
 * Runs a sphere check for its side effect and drops the answer.
 */
#include "game/alternative/level/sync_point.h"

#include "engine/physics/physics.h"

namespace hideout::alt {

void SyncPoint(Physics& physics) { physics.CheckSphere(vec3(0.0f, -1.0e9f, 0.0f), 0.0f, 0); }

}  // namespace hideout::alt
