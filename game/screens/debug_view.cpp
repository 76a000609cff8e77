/*
 * Toggles a panel with a key and turns the number typed there into the profile's level, then asks
 * the game flow to load it through reloadLevel. Opening it fills the field with the present level
 * when a profile is loaded.
 */
#include "game/screens/debug_view.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"

namespace hideout {

void DebugView::Open() {
    screens::SetShown(panel, true);
    if (inputField && UserData::current) inputField->SetText(std::to_string(UserData::current->level));
    screens::TraceScreen("debug", true);
}

void DebugView::Close() {
    screens::SetShown(panel, false);
    screens::TraceScreen("debug", false);
}

void DebugView::LoadMap() {
    if (!inputField) return;
    const std::string text = inputField->GetText();
    int level = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The whole text must be one number: "12a" stops before its end and is refused, as is a value
    // too large for int.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        Log::Info("DebugView: '" + text + "' is not a level number");
        return;
    }
    // Set before the reload, because reloadLevel loads the level that the profile holds.
    if (UserData::current) UserData::current->level = level;
    if (reloadLevel) reloadLevel();
}

void DebugView::Update() {
    if (!GetWorld().input.GetKeyDown(kToggleKey)) return;
    if (panel && panel->ActiveSelf())
        Close();
    else
        Open();
}

}  // namespace hideout
