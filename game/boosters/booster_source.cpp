#include "game/boosters/booster_source.h"

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "game/characters/character.h"

namespace hideout {

void TraceBooster(const char* kind, const Character* target, BoosterSource source, const char* phase) {
    if (!Trace::Enabled()) return;
    const std::string name = target && target->IsAlive() ? target->GetGameObject()->name : std::string();
    Trace::Emit("booster", {{"kind", kind}, {"target", name}, {"source", BoosterSourceName(source)}, {"phase", phase}});
}

}  // namespace hideout
