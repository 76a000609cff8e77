#pragma once
// MenuHud: the alternative game's menu: the level's name and the two mode buttons (their objects
// are named "BtnHide" and "BtnSeek"). The menu state drives it.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class Button;
class Text;
}  // namespace hideout

namespace hideout::alt {

class MenuHud : public Component {
public:
    Ref<Button> btnHide;
    Ref<Button> btnSeek;
    Ref<Text> txtLevelName;

    void Show();
    void Hide();
    bool IsShown() const;
};

}  // namespace hideout::alt
