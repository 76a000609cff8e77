/*
 * Lays out the alternative game's three screens as trees of widgets under one canvas. Each builder
 * makes a root that fills the canvas, switches it off, adds the widgets and then puts the screen's
 * component on that root, with pointers to the parts that change later. BuildScreens() runs the
 * builders and returns those components, the caught-units display through a reference that
 * BuildGame() sets. Offsets are in canvas units with y up, so from a top anchor a negative y goes
 * down.
 */
#include "game/alternative/ui/screens_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fit.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/alternative/ui/end_game_hud.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/menu_hud.h"
#include "game/alternative/ui/time_counter_colors.h"
#include "game/alternative/ui/units_holder_hud.h"
#include "game/alternative/ui/widgets.h"

namespace hideout::alt {
namespace {
using namespace widgets;

// The lowest strip of the screen is the advertisement banner's.
constexpr float kBannerHeight = 150.0f;

MenuHud* BuildMenu(World& w, Transform* canvas, const std::string& title) {
    RectTransform* root = Fill(w, "MenuHud", canvas);
    root->GetGameObject()->SetActive(false);
    Transform* r = &root->GetTransform();
    Label(w, "Title", r, kTop, {0, -200}, {1040, 170}, title, 112, kWhite, TextAnchor::MiddleCenter, true);
    Panel(w, "LevelPill", r, kTop, {0, -345}, {620, 104}, kShade, 52);
    Text* levelName = Label(w, "TxtLevelName", r, kTop, {0, -345}, {600, 100}, "", 60, kYellow);
    Label(w, "Pick", r, kBottom, {0, kBannerHeight + 490}, {1000, 90}, "PICK YOUR SIDE", 56, kWhite,
          TextAnchor::MiddleCenter, true);
    // The anchor is also the pivot, so y is a button's lower edge: 150 + 300 = 450, with its top
    // at 640, where the caption above begins. At x -255 and 255, each 460 wide, the pair leaves a
    // gap of 50 in the middle.
    Button* hide = MakeButton(w, "BtnHide", r, kBottom, {-255, kBannerHeight + 300}, {460, 190}, kGreen, "HIDE", 96);
    Button* seek = MakeButton(w, "BtnSeek", r, kBottom, {255, kBannerHeight + 300}, {460, 190}, kRed, "SEEK", 96);
    auto* menu = root->GetGameObject()->AddComponent<MenuHud>();
    menu->btnHide = hide;
    menu->btnSeek = seek;
    menu->txtLevelName = levelName;
    return menu;
}

// Builds the row of slots, with one green and one yellow marker in each, and the line for the last
// hider left. The row hangs under the in-play display's root, so it is hidden and shown along with
// it.
UnitsHolderHud* BuildUnitsHolder(World& w, Transform* parent) {
    RectTransform* root = Rect(w, "UnitsHolderHud", parent, kTop, {0, -300}, {kUnitSlots * 112.0f, 112});
    auto* holder = root->GetGameObject()->AddComponent<UnitsHolderHud>();
    for (int i = 0; i < kUnitSlots; ++i) {
        // Centres the row on x 0: with 6 slots the centres run from -2.5 * 112 = -280 to 280, and
        // discs 100 wide leave 12 between neighbours.
        const float x = (float(i) - (kUnitSlots - 1) * 0.5f) * 112.0f;
        Image* slot = Disc(w, Str("Slot ", i), &root->GetTransform(), kCentre, {x, 0}, 100, kShade);
        Figure(w, "Empty", &slot->GetTransform(), kCentre, {0, 0}, 80, Color(1, 1, 1, 0.3f));
        GameObject* green = Figure(w, "Green", &slot->GetTransform(), kCentre, {0, 0}, 80, kGreen)->GetGameObject();
        GameObject* yellow = Figure(w, "Yellow", &slot->GetTransform(), kCentre, {0, 0}, 80, kYellow)->GetGameObject();
        // Both markers start off, which leaves the faint "Empty" figure in the slot; SetCount()
        // switches on the one of the current mode.
        green->SetActive(false);
        yellow->SetActive(false);
        // Entry i of both lists must belong to slot i, and the green marker must stay a direct
        // child of its slot: SwitchToMode() hides unused slots through the green marker's parent.
        holder->_greenHolders.push_back(Ref<GameObject>(green));
        holder->_yellowHolders.push_back(Ref<GameObject>(yellow));
    }
    Text* oneLeft = Label(w, "TxtOnlyOneLeft", &root->GetTransform(), kCentre, {0, -100}, {800, 70}, "ONLY ONE LEFT!",
                          52, kYellow);
    oneLeft->GetGameObject()->SetActive(false);
    holder->_txtOnlyOneLeft = oneLeft;
    return holder;
}

GameHud* BuildGame(World& w, Transform* canvas, UnitsHolderHud*& unitsHolder) {
    RectTransform* root = Fill(w, "GameHud", canvas);
    root->GetGameObject()->SetActive(false);
    Transform* r = &root->GetTransform();
    // The whole screen is the joystick's touch area; its ring appears where the finger goes down.
    RectTransform* area = Fill(w, "Joystick", r);
    // With alpha 0 the image shows nothing, but it gives a press something to land on, so its
    // press catching is not switched off as Panel() does.
    area->GetGameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    Image* ring = Disc(w, "Ring", &area->GetTransform(), kBottom, {0, kBannerHeight + 260}, 300, Color(1, 1, 1, 0.3f));
    Image* knob = Disc(w, "Knob", &ring->GetTransform(), kCentre, {0, 0}, 130, Color(1, 1, 1, 0.85f));
    auto* joystick = area->GetGameObject()->AddComponent<Joystick>();
    joystick->mode = Joystick::Mode::Dynamic;
    joystick->background = ring->GetRectTransform();
    joystick->handle = knob->GetRectTransform();

    // Time, coins, slots and the countdown sit above the joystick's area and let presses through.
    Panel(w, "TimePill", r, kTop, {0, -95}, {340, 116}, kShade, 58);
    Text* timeLeft = Label(w, "TxtTimeLeft", r, kTop, {0, -95}, {340, 110}, "", 76);
    Image* frame = Panel(w, "TimeBar", r, kTop, {0, -190}, {460, 40}, kNavy, 20);
    // 6 units smaller than the frame on each side: (460 - 448) / 2 across and (40 - 28) / 2 down.
    // The corner radius drops by the same 6, so the navy border keeps an even width.
    Image* bar = Panel(w, "ImgTimeLeft", &frame->GetTransform(), kCentre, {0, 0}, {448, 28}, kWhite, 14);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = Image::Left;

    RectTransform* counter = Rect(w, "CoinCounter", r, kTopRight, {-40, -50}, {250, 96});
    Panel(w, "Pill", &counter->GetTransform(), kCentre, {0, 0}, {250, 96}, kShade, 48);
    Coin(w, "Coin", &counter->GetTransform(), {0.0f, 0.5f}, {8, 0}, 80);
    Text* coins = Label(w, "TxtCoins", &counter->GetTransform(), kCentre, {36, 0}, {160, 90}, "0", 60, kWhite);

    unitsHolder = BuildUnitsHolder(w, r);

    Text* caption = Label(w, "TxtTimeToHideLabel", r, kCentre, {0, 330}, {1000, 100}, "", 76);
    Text* digits = Label(w, "TxtTimeToHide", r, kCentre, {0, 120}, {500, 300}, "", 280, kYellow);

    // Drawn pointing up, a white rim round a red head; the mediator turns and places the whole.
    RectTransform* radarIcon = Rect(w, "RadarIcon", r, kBottomLeft, {0, 0}, {130, 130});
    Image* rim = Arrow(w, "Rim", &radarIcon->GetTransform(), kCentre, {0, 0}, {130, 130}, kWhite);
    // Arrow() draws a head that points along +x; a quarter turn counter-clockwise makes it point
    // up. The turn is on the two images, not on their holder, so the holder's angle 0 means up, as
    // PlaceArrow() counts it.
    rim->GetTransform().SetLocalEulerAngles(vec3(0.0f, 0.0f, 90.0f));
    Image* head = Arrow(w, "Head", &radarIcon->GetTransform(), kCentre, {0, 6}, {96, 96}, kRed);
    head->GetTransform().SetLocalEulerAngles(vec3(0.0f, 0.0f, 90.0f));
    radarIcon->GetGameObject()->SetActive(false);

    GameObject* o = root->GetGameObject();
    auto* colours = o->AddComponent<TimeCounterColors>();
    colours->regular = kWhite;
    colours->green = Color(0.45f, 1.0f, 0.4f, 1.0f);
    colours->pink = kPink;
    auto* hud = o->AddComponent<GameHud>();
    hud->joystick = joystick;
    hud->_colors = colours;
    hud->_txtTimeLeft = timeLeft;
    hud->_imgTimeLeft = bar;
    hud->_txtCoins = coins;
    hud->_txtTimeToHideLabel = caption;
    hud->_txtTimeToHide = digits;
    hud->trRadarIcon = radarIcon;
    return hud;
}

EndGameHud* BuildEndGame(World& w, Transform* canvas) {
    RectTransform* root = Fill(w, "EndGameHud", canvas);
    root->GetGameObject()->SetActive(false);
    Transform* r = &root->GetTransform();
    // A shade over the level that also keeps presses off what lies under it.
    Image* shade = Panel(w, "Shade", r, kCentre, {0, 0}, {0, 0}, Color(0.05f, 0.08f, 0.2f, 0.45f), 0);
    // Replaces the zero size given above; with radius 0 Panel() made no rounded sprite, so the
    // shade is a plain rectangle.
    shade->GetRectTransform()->StretchToParent();
    shade->raycastTarget = true;
    Image* card = Panel(w, "Card", r, kCentre, {0, 60}, {860, 640}, kWhite, 60);
    // Positions from here are on the card: the banner's top lies 70 above the card's, so of its
    // 170 units 100 overlap the card.
    Transform* c = &card->GetTransform();
    // The banner sits across the card's top edge, a ribbon over the card.
    Image* banner = Panel(w, "Banner", c, kTop, {0, 70}, {820, 170}, kGreen, 56);
    Text* title = Label(w, "TxtTitle", &banner->GetTransform(), kCentre, {0, 0}, {780, 150}, "", 68, kWhite,
                        TextAnchor::MiddleCenter, true);
    Text* message = Label(w, "TxtMessage", c, kCentre, {0, 90}, {780, 90}, "", 50, kNavy);
    // The empty caption makes MakeButton() leave out its own label. The one added below takes its
    // place, so the hud holds a text it can set, and it lets presses through to the button.
    Button* restart = MakeButton(w, "BtnRestart", c, kBottom, {0, 80}, {560, 180}, kOrange, "", 92);
    Text* label = Label(w, "TxtRestartLabel", &restart->GetTransform(), kCentre, {0, 0}, {560, 180}, "", 92);
    auto* hud = root->GetGameObject()->AddComponent<EndGameHud>();
    hud->BtnRestart = restart;
    hud->TxtRestartLabel = label;
    hud->txtTitle = title;
    hud->txtMessage = message;
    hud->imgBanner = banner;
    return hud;
}

}  // namespace

Screens BuildScreens(World& world, const std::string& title) {
    Canvas* canvas = CreateCanvas(world, "AltCanvas");
    // The screens are laid out for a portrait phone; on a wide window they shrink alike.
    canvas->GetGameObject()->AddComponent<CanvasFit>()->canvas = canvas;
    Screens s;
    s.game = BuildGame(world, &canvas->GetTransform(), s.unitsHolder);
    s.menu = BuildMenu(world, &canvas->GetTransform(), title);
    s.endGame = BuildEndGame(world, &canvas->GetTransform());
    return s;
}

}  // namespace hideout::alt
