#pragma once
// HidePositionManager: the hiding points of a level, marked by its child objects. The computer
// characters walk between them; the most recently created manager is the current one.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class HidePositionManager : public Component {
public:
    // The most recently created manager (empty once it is destroyed).
    static Ref<HidePositionManager> current;
    // World positions of the children, in child order, taken on creation.
    std::vector<vec3> positions;

    void Awake() override;

    // Draws an index uniformly from 0 to positions.size() - 2 (never the last point) until it
    // differs from excludeIndex; the levels carry at least three points, so the draw ends. With
    // fewer usable indices than that the draw is bounded and logged instead of looping forever.
    vec3 GetRandomPoint(int& resultIndex, int excludeIndex);
};

}  // namespace hideout
