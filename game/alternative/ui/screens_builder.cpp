#include "game/alternative/ui/screens_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/menu_hud.h"
#include "game/alternative/ui/widgets.h"

namespace hideout::alt {
namespace {
using namespace widgets;

const Color kShade{0.05f, 0.08f, 0.2f, 0.45f};
const Color kGreen{0.33f, 0.85f, 0.32f, 1.0f};
const Color kOrange{1.0f, 0.6f, 0.13f, 1.0f};

MenuHud* BuildMenu(World& w, Transform* canvas, const std::string& title) {
    RectTransform* root = Fill(w, "MenuHud", canvas);
    root->GetGameObject()->SetActive(false);
    Transform* r = &root->GetTransform();
    Panel(w, "TitleBand", r, kTop, {0, -150}, {1080, 300}, kShade);
    Label(w, "Title", r, kTop, {0, -120}, {1000, 140}, title, 96);
    Text* levelName = Label(w, "TxtLevelName", r, kTop, {0, -235}, {1000, 80}, "", 60, Color(1.0f, 0.9f, 0.45f, 1.0f));
    Button* hide = MakeButton(w, "BtnHide", r, kBottom, {-250, 300}, {420, 170}, kGreen, "HIDE", 76);
    Button* seek = MakeButton(w, "BtnSeek", r, kBottom, {250, 300}, {420, 170}, kOrange, "SEEK", 76);
    Label(w, "Hint", r, kBottom, {0, 130}, {1000, 60}, "hide from the seeker, or be it", 40, Color(1, 1, 1, 0.85f));
    auto* menu = root->GetGameObject()->AddComponent<MenuHud>();
    menu->btnHide = hide;
    menu->btnSeek = seek;
    menu->txtLevelName = levelName;
    return menu;
}

GameHud* BuildGame(World& w, Transform* canvas) {
    RectTransform* root = Fill(w, "GameHud", canvas);
    root->GetGameObject()->SetActive(false);
    Transform* r = &root->GetTransform();
    // The whole screen is the joystick's touch area; its ring appears where the finger goes down.
    RectTransform* area = Fill(w, "Joystick", r);
    area->GetGameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    Image* ring = Panel(w, "Ring", &area->GetTransform(), {0.5f, 0.0f}, {0, 360}, {300, 300}, Color(1, 1, 1, 0.28f));
    Image* knob = Panel(w, "Knob", &ring->GetTransform(), kCentre, {0, 0}, {130, 130}, Color(1, 1, 1, 0.8f));
    auto* joystick = area->GetGameObject()->AddComponent<Joystick>();
    joystick->mode = Joystick::Mode::Dynamic;
    joystick->background = ring->GetRectTransform();
    joystick->handle = knob->GetRectTransform();
    // Time, coins and the start countdown sit above the joystick's area and let presses through.
    Panel(w, "TimeBand", r, kTop, {0, -70}, {320, 110}, kShade);
    Text* timeLeft = Label(w, "TxtTimeLeft", r, kTop, {0, -70}, {320, 100}, "", 72);
    Text* coins =
        Label(w, "TxtCoins", r, {1.0f, 1.0f}, {-120, -70}, {200, 90}, "0", 60, Color(1.0f, 0.85f, 0.2f, 1.0f));
    Text* caption = Label(w, "TxtTimeToHideLabel", r, kCentre, {0, 260}, {1000, 90}, "", 64);
    Text* digits = Label(w, "TxtTimeToHide", r, kCentre, {0, 120}, {400, 220}, "", 200);
    auto* hud = root->GetGameObject()->AddComponent<GameHud>();
    hud->joystick = joystick;
    hud->_txtTimeLeft = timeLeft;
    hud->_txtCoins = coins;
    hud->_txtTimeToHideLabel = caption;
    hud->_txtTimeToHide = digits;
    return hud;
}

}  // namespace

Screens BuildScreens(World& world, const std::string& title) {
    Canvas* canvas = CreateCanvas(world, "AltCanvas");
    Screens s;
    s.game = BuildGame(world, &canvas->GetTransform());
    s.menu = BuildMenu(world, &canvas->GetTransform(), title);
    return s;
}

}  // namespace hideout::alt
