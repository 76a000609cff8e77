#pragma once
// MovingEffect: the little puff played when a hider starts to move: smoke on land, a ripple on
// water. Sits on a child of the hider; the hider calls OnStartMove.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {

class ParticleSystem;

class MovingEffect : public Component {
public:
    Ref<ParticleSystem> particleWave;
    Ref<ParticleSystem> particleSmoke;

    void OnStartMove(bool onLand);
};

}  // namespace hideout
