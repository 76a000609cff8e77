#include "game/alternative/ui/game_hud.h"

#include "engine/core/game_object.h"

namespace hideout::alt {

// The screen is its own object under the canvas: showing it activates that object.
void GameHud::Show() { GetGameObject()->SetActive(true); }

void GameHud::Hide() { GetGameObject()->SetActive(false); }

bool GameHud::IsShown() const { return GetGameObject()->ActiveSelf(); }

}  // namespace hideout::alt
