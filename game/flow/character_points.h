#pragma once
// CharacterPoints: the start points of a level. The component's own position is the centre (the
// seeker's place); the six hider places lie on a circle around it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hideout {

class CharacterPoints : public Component {
public:
    std::string startAnimation = "Idle";  // state the characters stand in before the play
    float radius = 1.6f;                  // [units] radius of the circle of hider places
    static constexpr int count = 6;       // places on the circle

    // idx -1: the centre. 0..5: the centre + (cos a, 0, sin a) * radius with a = 60 degrees * idx,
    // starting on +x and turning towards +z.
    vec3 GetPosition(int idx) const;
};

}  // namespace hideout
