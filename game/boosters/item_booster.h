#pragma once
// ItemBooster: a booster pickup of a level. The steered character that walks into it gets the
// booster of its type; computer characters leave it in place.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {

class Collider;
class GameObject;
class ParticleSystem;

class ItemBooster : public Component {
public:
    enum class Type { Invisible = 0, SpeedUp = 1, IgnoreWall = 2 };

    Type type = Type::Invisible;
    Ref<ParticleSystem> particleSystemOnPick;
    Ref<Collider> collider;
    Ref<GameObject> visual;

    void OnTriggerEnter(Collider* other) override;
};

// "invisible", "speed" or "ignore_wall", as the event trace names the kinds.
const char* BoosterTraceName(ItemBooster::Type type);

}  // namespace hideout
