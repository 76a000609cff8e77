#pragma once
// LinkedObjectCleanup: destroys a top-level object that belongs to this one (the seeker's vision
// fan lives at the scene root so that it draws in world space) when this object goes.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace hideout {

class LinkedObjectCleanup : public Component {
public:
    Ref<GameObject> linked;
    void OnDestroy() override {
        if (GameObject* o = linked.Get()) GetWorld().Destroy(o);
    }
};

}  // namespace hideout
