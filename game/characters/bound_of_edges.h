#pragma once
// BoundOfEdges: moves the left and right screen-edge markers out or in for the screen's aspect
// (width / height), keeping them at +-4.1 on a 9:16 screen.
#include "engine/core/object.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class GameObject;

class BoundOfEdges : public SceneSingleton<BoundOfEdges> {
public:
    Ref<GameObject> top, bottom, left, right;  // only left and right move
    float standardAspect = 0.5625f;
    float standardPositionX = 4.1f;

    void CalculateBorder(float aspect);
};

}  // namespace hideout
