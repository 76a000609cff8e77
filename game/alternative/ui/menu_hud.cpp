#include "game/alternative/ui/menu_hud.h"

#include "engine/core/game_object.h"

namespace hideout::alt {

// The screen is its own object under the canvas: showing it activates that object.
void MenuHud::Show() { GetGameObject()->SetActive(true); }

void MenuHud::Hide() { GetGameObject()->SetActive(false); }

bool MenuHud::IsShown() const { return GetGameObject()->ActiveSelf(); }

}  // namespace hideout::alt
