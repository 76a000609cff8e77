/*
 * Gives the screens one trace format, one clock text and one null-tolerant way to switch objects.
 */
#include "game/screens/screen_common.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"

namespace hideout::screens {

void TraceScreen(std::string_view name, bool open) {
    Trace::Emit("screen", {{"name", std::string(name)}, {"open", open}});
}

std::string FormatClock(int seconds) {
    // Division and remainder of a negative number would print minus signs in both parts.
    if (seconds < 0) seconds = 0;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace hideout::screens
