#pragma once
// MenuHud: the alternative game's menu: the level's name and the two mode buttons (their objects
// are named "BtnHide" and "BtnSeek"). The menu state drives it.
#include "engine/core/object.h"
#include "game/alternative/ui/hud_view.h"

namespace hideout {
class Button;
class Text;
}  // namespace hideout

namespace hideout::alt {

class MenuHud : public HudView {
public:
    Ref<Button> btnHide;
    Ref<Button> btnSeek;
    Ref<Text> txtLevelName;

protected:
    std::string_view ScreenName() const override { return "alt_menu"; }
};

}  // namespace hideout::alt
