#pragma once
// CanvasGroup: transparency and input switches for a whole subtree. Alphas of nested groups
// multiply; a group that is not interactable disables every control under it; a group with
// blocksRaycasts false lets presses through to whatever lies below.
#include "engine/core/component.h"

namespace hideout {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  // [Limit: 0..1]
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// What the groups above (and on) an object say about it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState ComputeGroupState(const GameObject& object);

}  // namespace hideout
