/*
 * Mirrors the two side markers about x = 0, keeping each one's height and skipping an unset
 * marker.
 */
#include "game/characters/bound_of_edges.h"

#include "engine/core/game_object.h"

namespace hideout {

void BoundOfEdges::CalculateBorder(float aspect) {
    // An aspect of 0.75 gives 4.1 + 0.1875 * 6.4 = 5.3.
    const float x = standardPositionX + (aspect - standardAspect) * 64.0f / 10.0f;
    if (GameObject* l = left.Get()) {
        Transform& t = l->GetTransform();
        t.SetLocalPosition(vec3(-x, t.LocalPosition().y, 0.0f));
    }
    if (GameObject* r = right.Get()) {
        Transform& t = r->GetTransform();
        t.SetLocalPosition(vec3(x, t.LocalPosition().y, 0.0f));
    }
}

}  // namespace hideout
