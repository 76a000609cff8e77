/*
 * Emits one booster trace event with its values as text, returning before the fields are built
 * when tracing is off.
 */
#include "game/boosters/booster_source.h"

#include "engine/core/trace.h"

namespace hideout {

void TraceBooster(BoosterKind kind, const std::string& target, BoosterSource source, const char* phase) {
    if (!Trace::Enabled()) return;
    Trace::Emit(
        "booster",
        {{"kind", BoosterKindName(kind)}, {"target", target}, {"source", BoosterSourceName(source)}, {"phase", phase}});
}

}  // namespace hideout
