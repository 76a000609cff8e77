/*
 * Records where the child objects stand at creation, then hands out random points that differ from
 * the caller's last pick. The positions are copies, so moving a child later has no effect.
 */
#include "game/common/hide_position_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hideout {

Ref<HidePositionManager> HidePositionManager::current;

void HidePositionManager::Awake() {
    current = this;
    positions.clear();
    for (Transform* child : GetTransform().Children())
        if (child->GetGameObject()->IsAlive()) positions.push_back(child->Position());
}

vec3 HidePositionManager::GetRandomPoint(int& resultIndex, int excludeIndex) {
    const int drawable = int(positions.size()) - 1;  // the last point is never drawn
    // With one drawable index that is also excluded, the redraw loop below could never end.
    if (drawable <= 0 || (drawable == 1 && excludeIndex == 0)) {
        // A level that was not validated: nothing differs from the previous pick.
        Log::Warning(Str("HidePositionManager '", GetGameObject()->name, "': ", positions.size(),
                         " hiding points are too few to pick a new one"));
        // An empty level reports index -1 and the manager's own position, so the caller still gets
        // a usable point.
        resultIndex = positions.empty() ? -1 : 0;
        return positions.empty() ? GetTransform().Position() : positions[0];
    }
    Random& random = GetWorld().random;
    // The upper bound is left out: three points make drawable 2, so the draw gives 0 or 1, and
    // excluding 0 repeats it until 1 comes up.
    int index = random.Range(0, drawable);
    while (index == excludeIndex) index = random.Range(0, drawable);
    resultIndex = index;
    return positions[size_t(index)];
}

}  // namespace hideout
