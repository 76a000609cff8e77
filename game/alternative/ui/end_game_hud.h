#pragma once
// EndGameHud: the end screen of a level play: the outcome's title and one button ("BtnRestart")
// that goes on to the next level after a win and back to the first after a loss.
// EndGameHudMediator drives it.
#include <string>

#include "engine/core/object.h"
#include "game/alternative/ui/hud_view.h"

namespace hideout {
class Button;
class Image;
class Text;
}  // namespace hideout

namespace hideout::alt {

class EndGameHud : public HudView {
public:
    // --- Layout ---
    Ref<Button> BtnRestart;
    Ref<Text> TxtRestartLabel;
    Ref<Text> txtTitle;     // the outcome
    Ref<Text> txtMessage;   // what the button leads to
    Ref<Image> imgBanner;   // behind the title, in the outcome's colour

    // The button's caption.
    void SetRestartLabel(const std::string& text);
    // The title, its colour and the message for a won or a lost play.
    void SetOutcome(bool isWin);

protected:
    std::string_view ScreenName() const override { return "alt_end"; }
};

}  // namespace hideout::alt
