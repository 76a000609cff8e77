/*
 * Maps a booster kind to the scene singleton that carries it out, and supplies the default under
 * which a booster acts on every character unless its class overrides AppliesTo.
 */
#include "game/boosters/booster.h"

#include "game/boosters/ignore_wall.h"
#include "game/boosters/invisibility.h"
#include "game/boosters/speed_booster.h"

namespace hideout {

bool Booster::AppliesTo(const Character&) const { return true; }

Booster* Booster::Of(BoosterKind kind) {
    switch (kind) {
        case BoosterKind::Invisible:
            return Invisibility::Instance();
        case BoosterKind::SpeedUp:
            return SpeedBooster::Instance();
        case BoosterKind::IgnoreWall:
            return IgnoreWall::Instance();
    }
    return nullptr;
}

}  // namespace hideout
