#pragma once
// Small helpers shared by the screens: the screen open/close trace line and the clock text.
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace hideout {
class GameObject;

namespace screens {

// Writes the "screen" trace line (name, open) for a screen that opened or closed.
void TraceScreen(std::string_view name, bool open);

// Clock text of whole seconds: under a minute "0:SS" ("0:09", "0:45"); from a minute on "M:SS"
// ("1:15"). Negative values show as "0:00".
std::string FormatClock(int seconds);

// Shows or hides an object (null-safe; an object destroyed meanwhile is left alone).
void SetShown(GameObject* object, bool shown);
inline void SetShown(const Ref<GameObject>& object, bool shown) { SetShown(object.Get(), shown); }

}  // namespace screens
}  // namespace hideout
