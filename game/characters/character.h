#pragma once
// Character: what hiders and the seeker share: who steers it, whether its level play runs, the
// rigid body pickups recognise it by, and teleporting.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/roster.h"
#include "game/util/one_listener.h"

namespace hideout {

class Rigidbody;

class Character : public Component {
public:
    bool isPlayer = false;   // the one character the user steers
    bool isPlaying = false;  // between StartGame and StopGame
    Ref<Rigidbody> rigidbody;
    Ref<Roster> roster;  // the level play's roster, taken at StartGame
    OneListener<vec3> OnTeleport;

    // The roster's hiders (this one too, for a hider); nullptr before StartGame or once the
    // roster is gone.
    const HiderList* Hiders() const {
        const Roster* r = roster.Get();
        return r ? &r->hiders : nullptr;
    }

    // Puts the character at `position` (world space), then raises OnTeleport.
    void Teleport(const vec3& position);
};

// The Character whose rigid body carries `collider`, or nullptr.
class Collider;
Character* CharacterOfCollider(const Collider* collider);

}  // namespace hideout
