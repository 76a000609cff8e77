/*
 * Fills in the end screen's wording and banner colour for a won or lost play; each element is
 * looked up through its reference and skipped when absent, so a partial layout still works.
 */
#include "game/alternative/ui/end_game_hud.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/alternative/ui/widgets.h"

namespace hideout::alt {

void EndGameHud::SetRestartLabel(const std::string& text) {
    if (Text* label = TxtRestartLabel.Get()) label->text = text;
}

void EndGameHud::SetOutcome(bool isWin) {
    if (Text* title = txtTitle.Get()) title->text = isWin ? "LEVEL COMPLETE!" : "LEVEL FAILED";
    if (Text* message = txtMessage.Get()) message->text = isWin ? "ON TO THE NEXT LEVEL" : "BACK TO LEVEL 1";
    if (Image* banner = imgBanner.Get()) banner->color = isWin ? widgets::kGreen : widgets::kRed;
}

}  // namespace hideout::alt
