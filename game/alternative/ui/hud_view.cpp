/*
 * Switches a screen's object on and off, using the object's own active flag as the only record of
 * whether the screen is shown.
 */
#include "game/alternative/ui/hud_view.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"

namespace hideout::alt {

bool HudView::IsShown() const { return GetGameObject()->ActiveSelf(); }

void HudView::SetShown(bool shown) {
    GameObject* o = GetGameObject();
    if (o->ActiveSelf() == shown) return;
    o->SetActive(shown);
    if (Trace::Enabled()) Trace::Emit("screen", {{"name", std::string(ScreenName())}, {"open", shown}});
}

}  // namespace hideout::alt
