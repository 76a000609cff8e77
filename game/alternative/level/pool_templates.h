#pragma once
// The templates the start scene's pools copy: a cage of bars round a caught unit, the spark burst
// of a coin taken, and the puff of dust where a hider starts to walk (seen in a seek play, where
// the hiders are invisible).
#include "engine/core/scene.h"

namespace hideout::alt {

struct PoolTemplates {
    static Template Cage();
    static Template Sparks();
    static Template Steps();
};

}  // namespace hideout::alt
