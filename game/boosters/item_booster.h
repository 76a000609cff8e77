#pragma once
// ItemBooster: a booster pickup of a level. The steered character that walks into it gets the
// booster of its kind; computer characters leave it in place, and so does a character the
// booster does not act on (the seeker and invisibility).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/common/booster_kind.h"

namespace hideout {

class Collider;
class GameObject;
class ParticleSystem;

class ItemBooster : public Component {
public:
    BoosterKind type = BoosterKind::Invisible;
    Ref<ParticleSystem> particleSystemOnPick;
    Ref<Collider> collider;
    Ref<GameObject> visual;

    void OnTriggerEnter(Collider* other) override;
};

}  // namespace hideout
