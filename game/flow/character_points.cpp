/*
 * Converts a place index into a world position on a horizontal circle around the component; at
 * radius 1.6, index 2 (120 degrees) gives the centre plus about (-0.8, 0, 1.39).
 */
#include "game/flow/character_points.h"

#include <cmath>

#include "engine/core/transform.h"

namespace hideout {

vec3 CharacterPoints::GetPosition(int idx) const {
    const vec3 centre = GetTransform().Position();
    if (idx == -1) return centre;
    const float a = glm::radians(360.0f / float(count) * float(idx));
    return centre + vec3(std::cos(a), 0.0f, std::sin(a)) * radius;
}

}  // namespace hideout
