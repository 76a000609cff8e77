#include "game/bot/touch_tap.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/services/ui_ad_presenter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace hideout {
namespace {

// The screen an object belongs to: its ancestor right under the canvas (a view, the blocker).
const GameObject* ScreenOf(const GameObject& object) {
    const Transform* t = &object.GetTransform();
    while (t->Parent() && !t->Parent()->GetGameObject()->GetComponent<Canvas>()) t = t->Parent();
    return t->GetGameObject();
}

}  // namespace

bool TapButton(World& world, const std::string& name, std::string& why) {
    const UiSystem::TouchCheck check = UiSystem::Get(world).CheckTouch(world, name);
    if (!check.button) {
        why = Str("no visible button named '", name, "'");
        return false;
    }
    // Headless the advertisement is not drawn, yet it covers the game all the same; only its own
    // controls, on its canvas above every other, can be touched.
    const auto* rt = check.button->GetGameObject()->GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (Services::Get(world).Ads().IsShowingFullScreen() &&
        (!canvas || canvas->sortingOrder < UiAdPresenter::kSortingOrder)) {
        why = Str("'", name, "' is covered by the advertisement screen");
        return false;
    }
    if (!check.reached) {
        why = check.covering ? Str("'", name, "' is covered by '", ScreenOf(*check.covering)->name, "'")
                             : Str("a touch at '", name, "' reaches nothing that takes it");
        return false;
    }
    if (!check.button->Press()) {
        why = Str("'", name, "' did not take the press");
        return false;
    }
    return true;
}

}  // namespace hideout
