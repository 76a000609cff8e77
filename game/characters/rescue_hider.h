#pragma once
// RescueHider: a template marker with an empty frame step; rescuing is the hider's own check.
#include "engine/core/component.h"

namespace hideout {

class RescueHider : public Component {
public:
    void Update() override {}
};

}  // namespace hideout
