#pragma once
// HudView: a screen of the alternative game, the whole of its own object under the canvas.
// Showing it activates that object and hiding it deactivates it; a change is traced as the
// "screen" line with the screen's name, once per change (a screen hidden twice is traced once).
#include <string_view>

#include "engine/core/component.h"

namespace hideout::alt {

class HudView : public Component {
public:
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    bool IsShown() const;

protected:
    // The name the trace gives the screen.
    virtual std::string_view ScreenName() const = 0;

private:
    void SetShown(bool shown);
};

}  // namespace hideout::alt
