/*
 * Walks from an object up to its root and combines the enabled groups on the way; without any, the
 * defaults stand.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace hideout {

GroupState ComputeGroupState(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (auto& c : t->GetGameObject()->Components()) {
            auto* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->IsAlive() || !g->Enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the whole component list, so every group on the stopping object still
        // counts, and only its ancestors are skipped.
        if (stop) break;
    }
    return s;
}

}  // namespace hideout
