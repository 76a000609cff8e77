/*
 * Builds the whole screen tree in code. A Build function makes a root, hangs widgets on it, fills
 * the references of a view component and ties the buttons to that view's methods. BuildScreens
 * calls them in drawing order and hands earlier results to later ones: the tutorial gets the play
 * joystick, the start screen the shop, the win screen the start screen. It then adds the press
 * sounds, which need the finished buttons, and activates what must be up. Calls to the flow go
 * through a shared ScreenHooks object read at press time, so the flow can fill it after the build.
 */
#include "game/screens/screens_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/services/ui_ad_presenter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/characters/character.h"
#include "game/characters/character_templates.h"
#include "game/characters/player_controller.h"
#include "game/profile/user_data.h"
#include "engine/ui/canvas_fit.h"
#include "game/screens/character_preview.h"
#include "game/screens/debug_view.h"
#include "game/screens/label_shadow.h"
#include "game/screens/loading_view.h"
#include "game/screens/lose_view.h"
#include "game/screens/pause_view.h"
#include "game/screens/play_view.h"
#include "game/screens/rate_view.h"
#include "game/screens/screen_style.h"
#include "game/screens/selection_page_view.h"
#include "game/screens/setting_view.h"
#include "game/screens/shop_view.h"
#include "game/screens/start_view.h"
#include "game/screens/toast_message.h"
#include "game/screens/tutorial_view.h"
#include "game/screens/win_view.h"

namespace hideout {
namespace {
using namespace style;

// Anchors are fractions of the parent, x from the left and y from the bottom. The pivot is the
// same point, so a position of {0, -70} at kTop puts a widget's upper edge 70 units below the
// parent's.
constexpr vec2 kCentre{0.5f, 0.5f};
constexpr vec2 kTop{0.5f, 1.0f};
constexpr vec2 kBottom{0.5f, 0.0f};
constexpr vec2 kTopLeft{0.0f, 1.0f};
constexpr vec2 kTopRight{1.0f, 1.0f};

Transform* T(Component* c) { return &c->GetTransform(); }

// A screen root filling the canvas, built inactive so components see their fields set before
// their creation runs.
RectTransform* ScreenRoot(World& w, const std::string& name, Transform* canvas) {
    RectTransform* rt = Fill(w, name, canvas);
    rt->GetGameObject()->SetActive(false);
    return rt;
}

// Fits buttons from MakeButton, whose parent is the holder. Views are given the holder to switch,
// because hiding the face alone would leave its lip on screen.
GameObject* HolderOf(Button* b) { return b->GetTransform().Parent()->GetGameObject(); }

Image* Shade(World& w, Transform* parent) {
    RectTransform* rt = Fill(w, "Shade", parent);
    Image* img = rt->GetGameObject()->AddComponent<Image>();
    img->color = kShade;
    // Unlike the decorations, the shade is left able to take touches, so taps beside a card stop
    // here and do not reach the screens behind it.
    return img;
}

// A coin: a gold disc with a lighter face.
void Coin(World& w, Transform* parent, vec2 anchor, vec2 pos, float d) {
    // All parts scale with d: at 84 the face is about 60 across and the mark's font size is 42.
    Image* outer = Disc(w, "Coin", parent, anchor, pos, d, Color(0.95f, 0.65f, 0.1f, 1));
    outer->raycastTarget = false;
    Image* inner = Disc(w, "Face", T(outer), kCentre, {0, 0}, d * 0.72f, kYellow);
    inner->raycastTarget = false;
    Label(w, "Mark", T(inner), kCentre, {0, 0}, vec2(d), "$", d * 0.5f, Color(0.9f, 0.55f, 0.05f, 1));
}

// A rounded, half-transparent pill with a coin and a number.
Text* CoinPill(World& w, Transform* parent, vec2 anchor, vec2 pos) {
    Image* pill = Panel(w, "CoinPill", parent, anchor, pos, {300, 100}, Color(0.1f, 0.15f, 0.35f, 0.55f), 50);
    pill->raycastTarget = false;
    // The coin takes 50 to 134 of the pill's 300 units, and the number is centred at 190, right of
    // the middle, to balance it.
    Coin(w, T(pill), {0, 0.5f}, {50, 0}, 84);
    return Label(w, "TextCoin", T(pill), kCentre, {40, 0}, {200, 90}, "0", 56);
}

// A source for one shipped effect (content/sounds/NAME.wav or .ogg) on its own child object.
AudioSource* EffectSource(World& w, Transform* parent, const char* name, const char* sound) {
    GameObject* o = w.CreateObject(name, parent);
    auto* a = o->AddComponent<AudioSource>();
    // The source becomes active together with its screen, and must not sound just because of that.
    a->playOnAwake = false;
    a->outputAudioMixerGroup = AudioSystem::Get(w).Mixer().Effects();
    a->clip = AudioClip::LoadSound(w.ContentPath(std::string("sounds/") + sound));
    return a;
}

// A white label over the 3D scene reads on every floor, the cream and mint ones too, with a navy
// outline round its letters.
Text* Outlined(Text* label) {
    label->outlineColor = kNavy;
    // The outline grows with the letters but has a floor of 4: size 52 would give 3.12 and gets 4,
    // size 300 gets 18.
    label->outlineWidth = std::max(4.0f, label->fontSize * 0.06f);
    return label;
}

// A title over its drop shadow; the shadow follows whatever the screens later write into it.
Text* Title(World& w, Transform* parent, vec2 anchor, vec2 pos, const std::string& text, float size, Color color) {
    // Made before the title so that it is drawn under it.
    Text* shadow = Label(w, "TitleShadow", parent, anchor, pos + vec2(0, -7), {1000, size * 1.4f}, text, size,
                         Color(0, 0, 0, 0.28f));
    Text* title = Outlined(Label(w, "Title", parent, anchor, pos, {1000, size * 1.4f}, text, size, color));
    LabelShadow* follow = shadow->GetGameObject()->AddComponent<LabelShadow>();
    follow->source = title;
    follow->shadow = shadow;
    return title;
}

// --- In-play display ----------------------------------------------------------------------

PlayView* BuildPlay(World& w, Transform* canvas, const ScreensOptions& o) {
    // PlayView is added last, to a root that is still inactive. Its Awake hides the pointer and
    // the hearing mark and reads the first icon's colour, so those references have to be set
    // before BuildScreens activates the root.
    RectTransform* root = ScreenRoot(w, "PlayView", canvas);
    Transform* r = T(root);

    // The joystick's touch area is the whole play area; the ring shows where the finger went down.
    RectTransform* area = Fill(w, "Joystick", r);
    // An image with zero alpha draws nothing but still takes touches. As the root's first child it
    // lies beneath the rest of the display.
    Image* areaImg = area->GetGameObject()->AddComponent<Image>();
    areaImg->color = Color(1, 1, 1, 0);
    Image* ring = Disc(w, "Ring", T(area), {0.5f, 0.0f}, {0, 360}, 300, Color(1, 1, 1, 0.28f));
    ring->raycastTarget = false;
    Image* knob = Disc(w, "Knob", T(ring), kCentre, {0, 0}, 130, Color(1, 1, 1, 0.8f));
    knob->raycastTarget = false;
    Joystick* joystick = area->GetGameObject()->AddComponent<Joystick>();
    joystick->mode = Joystick::Mode::Dynamic;
    // Full deflection (the knob at the rim, a key, the gamepad pushed all the way) runs the
    // steered character at the game's top speed.
    joystick->radius = 100.0f;
    // Turns canvas units into deflection: a knob 100 units from the centre gives exactly
    // kFullDeflection. Changing the radius alone therefore keeps the top speed.
    joystick->scale = PlayerController::kFullDeflection / joystick->radius;
    joystick->background = ring->GetRectTransform();
    joystick->handle = knob->GetRectTransform();

    // Top bar: time pill, time bar, caught-hider icons.
    RectTransform* top = Rect(w, "Top", r, kTop, {0, 0}, {1080, 420});
    // Rows of the top bar, measured from the top of the screen: pill 70 to 180, bar 205 to 249,
    // icons 320 to 432.
    Image* pill = Panel(w, "TimePill", T(top), kTop, {0, -70}, {300, 110}, Color(0.1f, 0.15f, 0.35f, 0.6f), 55);
    pill->raycastTarget = false;
    Text* textTime = Label(w, "TextTime", T(pill), kCentre, {0, 0}, {300, 110}, "0:00", 72);
    Image* barBack = Panel(w, "TimeBarBack", T(top), kTop, {0, -205}, {760, 44}, Color(0.1f, 0.15f, 0.35f, 0.45f), 22);
    barBack->raycastTarget = false;
    // Twelve units smaller than its back in both directions, which leaves a border of 6 all round.
    Image* bar = Panel(w, "TimeBar", T(barBack), kCentre, {0, 0}, {748, 32}, kWhite, 16);
    bar->raycastTarget = false;
    // SetTime writes the fill amount; with the origin on the left, the bar shrinks towards the
    // left as the time runs down.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = Image::Left;
    std::vector<Image*> icons;
    for (int i = 0; i < 6; ++i) {
        // Subtracting 2.5 centres six slots on the middle: they stand at -325, -195, -65, 65, 195
        // and 325, with 18 units between neighbours of 112.
        RectTransform* slot =
            Rect(w, "Slot" + std::to_string(i), T(top), kTop, {(i - 2.5f) * 130.0f, -320}, {112, 112});
        // The icon has to be the slot's first child and the extra marker its second, because
        // SetMinCaught switches Child(1). A widget put between them would be toggled in the
        // marker's place.
        Image* icon = Disc(w, "Icon", T(slot), kCentre, {0, 0}, 104, Color(0.82f, 0.86f, 0.93f, 0.9f));
        icon->raycastTarget = false;
        // Marker of a hider beyond the required catches: a small gold plus badge.
        Image* extra = Disc(w, "Extra", T(slot), {1, 1}, {-4, -4}, 44, kOrange);
        extra->raycastTarget = false;
        Label(w, "Plus", T(extra), kCentre, {0, 2}, {44, 44}, "+", 40);
        // Head and body are images of their own over the disc, so a catch recolours the disc and
        // leaves the figure white.
        Image* head = Disc(w, "Head", T(icon), kCentre, {0, 18}, 40, Color(1, 1, 1, 0.85f));
        head->raycastTarget = false;
        Image* body = Panel(w, "Body", T(icon), kCentre, {0, -24}, {62, 36}, Color(1, 1, 1, 0.85f), 18);
        body->raycastTarget = false;
        icons.push_back(icon);
    }
    // OnFinishCountdown shows the bar at the moment it hides the countdown, and OnGameEnd hides it
    // again.
    top->GetGameObject()->SetActive(false);

    // High on the screen, where the top bar shows later: the play camera keeps the player's own
    // character about the middle, and a digit there stood on it.
    RectTransform* countdown = Rect(w, "Countdown", r, kTop, {0, -220}, {600, 400});
    // PlayView finds the countdown container as this label's parent, so the label must remain a
    // direct child of it.
    Text* textCountdown =
        Outlined(Label(w, "TextCountdown", T(countdown), kCentre, {0, 0}, {600, 400}, "3", 300, kYellow));
    countdown->GetGameObject()->SetActive(false);

    // The pointer's origin goes onto the screen edge; the arrow lies behind it, tip on the origin,
    // so the whole arrow stays on screen whichever way it turns.
    RectTransform* pointer = Rect(w, "SeekerPointer", r, kCentre, {0, 0}, {120, 120});
    // At 120 wide and centred on -60, the arrow covers -120 to 0 of the pointer's x axis.
    Image* arrow = Arrow(w, "Arrow", T(pointer), kCentre, {-60, 0}, {120, 120}, kRed);
    arrow->raycastTarget = false;
    Image* hear = Disc(w, "SeekerHear", r, kCentre, {0, 0}, 110, kYellow);
    hear->raycastTarget = false;
    Label(w, "Mark", T(hear), kCentre, {0, 4}, {110, 110}, "?", 80, kNavy);

    // The ten-second warning and the countdown's ticks, on the effects group (the sound switch).
    AudioSource* warn = EffectSource(w, r, "Warning", "warning");
    AudioSource* tick = EffectSource(w, r, "Countdown", "countdown");

    PlayView* v = root->GetGameObject()->AddComponent<PlayView>();
    v->audioSource10s = warn;
    v->audioSourceCountdown = tick;
    v->seekerPointerRect = pointer;
    // The inset equals the banner's height, so the hearing mark's lower edge and the pointer's
    // origin stop at the banner's upper edge.
    v->pointerBottomInset = UiAdPresenter::kBannerHeight;
    v->seekerHearRect = hear->GetRectTransform();
    // With no camera in the options, PlayView::Update returns early and neither mark is placed.
    v->cameraGameplay = o.cameraGameplay;
    v->textTime = textTime;
    v->textCountdown = textCountdown;
    v->topObject = top->GetGameObject();
    v->imageTimeProgress = bar;
    v->joystick = joystick;
    v->imagesCount.assign(icons.begin(), icons.end());
    return v;
}

// --- Tutorial ----------------------------------------------------------------------------

TutorialView* BuildTutorial(World& w, Transform* canvas, Joystick* joystick) {
    RectTransform* root = ScreenRoot(w, "Tutorial", canvas);
    RectTransform* panel = Fill(w, "Panel", T(root));
    CanvasGroup* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;  // taps go through to the play area below
    Image* band = Panel(w, "Band", T(panel), kBottom, {0, 560}, {960, 150}, Color(0.1f, 0.15f, 0.35f, 0.6f), 75);
    band->raycastTarget = false;
    Label(w, "Hint", T(band), kCentre, {0, 0}, {960, 150}, "HOLD AND DRAG TO MOVE", 56);
    RectTransform* track = Rect(w, "Track", T(panel), kBottom, {0, 360}, {600, 40});
    Image* hand = Disc(w, "Hand", T(track), kCentre, {0, 0}, 120, Color(1, 1, 1, 0.9f));
    hand->raycastTarget = false;
    Image* tip = Disc(w, "Tip", T(hand), kCentre, {0, 0}, 56, kOrange);
    tip->raycastTarget = false;
    panel->GetGameObject()->SetActive(false);

    TutorialView* v = root->GetGameObject()->AddComponent<TutorialView>();
    v->panelGroup = group;
    v->animation = hand->GetRectTransform();
    v->joystick = joystick;
    // The fields are set by now, so the root can go active. The panel stays hidden on its own,
    // which lets the component run while nothing of the tutorial shows.
    root->GetGameObject()->SetActive(true);
    return v;
}

// --- Start screen ------------------------------------------------------------------------

StartView* BuildStart(World& w, Transform* canvas, ShopView* shop, const std::shared_ptr<ScreenHooks>& hooks) {
    RectTransform* root = ScreenRoot(w, "StartView", canvas);
    // The controls sit one level below the root, so they can be hidden while the root, which
    // carries StartView, stays active.
    RectTransform* controls = Fill(w, "StartControls", T(root));
    Transform* c = T(controls);

    Text* level = Title(w, c, kTop, {0, -170}, "LEVEL 1", 96, kWhite);
    Text* coin = CoinPill(w, c, kTopRight, {-180, -90});
    // The handler is empty because BuildScreens adds it later, finding this button and the shop
    // button by object name. Renaming either here without renaming it there leaves the button
    // without its action, and no message says so.
    MakeButton(w, "ButtonSettings", c, kTopLeft, {100, -90}, {130, 120}, kBlue, "\xE2\x9A\x99", 76, {});
    MakeButton(w, "ButtonShop", c, kTopLeft, {100, -250}, {130, 120}, kPurple, "\xE2\x98\x85", 72, {});
    // The bottom controls stay clear of the advertisement banner.
    Outlined(Label(w, "Pick", c, kBottom, {0, 740}, {1000, 80}, "PICK YOUR SIDE", 52, kWhite));

    // Makes a click handler out of a ScreenHooks member. The function is read at each press, so a
    // hook set or replaced after the build takes effect, and an unset one does nothing. The
    // captured shared_ptr keeps the hooks alive as long as a handler exists.
    auto hook = [hooks](std::function<void()> ScreenHooks::*f) {
        return [hooks, f] {
            if (auto& fn = (*hooks).*f) fn();
        };
    };
    // The two sides cover -480 to -30 and 30 to 480, which leaves 60 units between them. They
    // stand 500 to 700 above the bottom, over the booster offer at 300 to 430.
    MakeButton(w, "ButtonHide", c, kBottom, {-255, 500}, {450, 200}, kGreen, "HIDE", 92,
               hook(&ScreenHooks::OnPlayModeHide));
    MakeButton(w, "ButtonSeek", c, kBottom, {255, 500}, {450, 200}, kRed, "SEEK", 92,
               hook(&ScreenHooks::OnPlayModeSeek));

    // One booster offer at a time; the number is the flow's booster numbering.
    const char* offers[3] = {"SPEED BOOST", "INVISIBLE", "GHOST WALLS"};
    std::vector<GameObject*> boosters;
    // The index picks the text and is also the number sent to OnPlayWithBooster, so 1 means
    // INVISIBLE. Reordering the texts alone would start a different booster than the one shown.
    // The lose screen lists its offers in another order and calls a separate method for each.
    for (int i = 0; i < 3; ++i) {
        Button* b = MakeButton(w, "ButtonBooster" + std::to_string(i), c, kBottom, {0, 300}, {700, 130}, kOrange,
                               std::string(offers[i]) + "  \xE2\x96\xB6 AD", 54, [hooks, i] {
                                   if (hooks->OnPlayWithBooster) hooks->OnPlayWithBooster(i);
                               });
        (void)b;
        boosters.push_back(HolderOf(b));
    }

    StartView* v = root->GetGameObject()->AddComponent<StartView>();
    v->textLevel = level;
    v->textCoin = coin;
    v->inactiveOnPlayGame = controls->GetGameObject();
    // Hidden until the flow opens the start screen, so nothing presses it behind the loading screen.
    controls->GetGameObject()->SetActive(false);
    // The list keeps the same numbering, so entry i is the holder of the button that sends i.
    v->boosterButtons.assign(boosters.begin(), boosters.end());
    v->shopView = shop;
    return v;
}

// --- Loading -----------------------------------------------------------------------------

LoadingView* BuildLoading(World& w, Transform* canvas) {
    RectTransform* root = ScreenRoot(w, "LoadingView", canvas);
    Transform* r = T(root);
    // An opaque image on the root itself covers the screens built before this one, so they can be
    // prepared behind it.
    root->GetGameObject()->AddComponent<Image>()->color = kSky;
    Image* sun = Disc(w, "Sun", r, kCentre, {0, 300}, 420, Color(1.0f, 0.9f, 0.45f, 1));
    sun->raycastTarget = false;
    Title(w, r, kCentre, {0, 300}, "HIDEOUT", 150, kWhite);
    Label(w, "Sub", r, kCentre, {0, 140}, {1000, 80}, "HIDE AND SEEK", 56, kNavy);
    Image* back = Panel(w, "BarBack", r, kBottom, {0, 420}, {760, 60}, Color(0.1f, 0.15f, 0.35f, 0.4f), 30);
    back->raycastTarget = false;
    Image* fill = Panel(w, "Bar", T(back), kCentre, {0, 0}, {744, 44}, kYellow, 22);
    fill->raycastTarget = false;
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::Left;
    // The bar begins empty, and the view moves it through imageFilled.
    fill->fillAmount = 0.0f;
    Label(w, "Loading", r, kBottom, {0, 320}, {760, 80}, "LOADING...", 56, kWhite);
    LoadingView* v = root->GetGameObject()->AddComponent<LoadingView>();
    v->imageFilled = fill;
    return v;
}

// --- Win ---------------------------------------------------------------------------------

// One coloured band of the dial, from `fromDeg` to `toDeg` (counter-clockwise from straight up).
void DialBand(World& w, Transform* dial, float radius, float fromDeg, float toDeg, Color color,
              const std::string& label) {
    Image* band = Disc(w, "Band" + label, dial, kCentre, {0, 0}, radius * 2.0f, color);
    band->raycastTarget = false;
    band->type = Image::Type::Filled;
    band->fillMethod = Image::FillMethod::Radial360;
    band->fillOrigin = Image::RadialTop;
    band->fillClockwise = true;
    // The share of a full turn: 18 to 90 degrees is 72 of 360, a fill of 0.2.
    band->fillAmount = (toDeg - fromDeg) / 360.0f;
    // The fill starts at the top and runs clockwise, while rotation counts the other way, so the
    // disc is turned to the band's far end. For 18 to 90 it starts at 90, pointing left, and runs
    // back to 18.
    band->GetTransform().SetLocalEulerAngles(vec3(0, 0, toDeg));
    // The label goes to the middle of the band, at 0.68 of the radius. Angles count from straight
    // up towards the left, hence -sin for x and cos for y: 54 degrees at radius 270 gives about
    // (-149, 108). It hangs on the dial and not on the turned band, so it stays upright.
    const float mid = glm::radians((fromDeg + toDeg) * 0.5f);
    Label(w, "Label" + label, dial, kCentre, {-std::sin(mid) * radius * 0.68f, std::cos(mid) * radius * 0.68f},
          {140, 80}, label, 52);
}

WinView* BuildWin(World& w, Transform* canvas, StartView* start) {
    RectTransform* root = ScreenRoot(w, "WinView", canvas);
    Transform* r = T(root);
    Shade(w, r);
    // One card holds everything, top to bottom: the rewards, the dial with its multiplier and
    // claim button, and the two ways on side by side; 1300 units tall so it fits a wide window.
    Image* card = Panel(w, "Card", r, kCentre, {0, 80}, {920, 1300}, kPanel, 60);
    Transform* k = T(card);
    Image* ribbon = Panel(w, "Ribbon", k, kTop, {0, 40}, {820, 160}, kGreen, 50);
    ribbon->raycastTarget = false;
    Label(w, "Head", T(ribbon), kCentre, {0, 0}, {820, 160}, "LEVEL COMPLETE!", 72);

    // Columns shared by the three reward rows, from the card's middle: name -410 to 70, number 140
    // to 360, then the coin. Numbers are aligned right, so longer ones grow away from the coin.
    Text* rescue =
        Label(w, "TextRescue", k, kTop, {-170, -180}, {480, 80}, "Rescued 0", 52, kNavy, TextAnchor::MiddleLeft);
    Text* rescueReward =
        Label(w, "TextRescueReward", k, kTop, {250, -180}, {220, 80}, "0", 56, kNavy, TextAnchor::MiddleRight);
    Coin(w, k, kTop, {400, -180}, 60);
    Label(w, "Collected", k, kTop, {-170, -255}, {480, 80}, "Coins", 52, kNavy, TextAnchor::MiddleLeft);
    Text* collected =
        Label(w, "TextCollectedReward", k, kTop, {250, -255}, {220, 80}, "0", 56, kNavy, TextAnchor::MiddleRight);
    Coin(w, k, kTop, {400, -255}, 60);
    Image* line = Panel(w, "Line", k, kTop, {0, -322}, {780, 6}, kGrey, 0);
    line->raycastTarget = false;
    Label(w, "TotalLabel", k, kTop, {-170, -385}, {480, 90}, "TOTAL", 64, kOrange, TextAnchor::MiddleLeft);
    Text* total =
        Label(w, "TextTotalReward", k, kTop, {250, -385}, {220, 90}, "0", 72, kOrange, TextAnchor::MiddleRight);
    Coin(w, k, kTop, {400, -385}, 72);

    // The dial: x2 to the left of straight up, x3 around it, x4 and x5 to the right, where the
    // needle's sweep goes (positive angles turn it to the left). Its hub sits 720 below the top.
    RectTransform* spin = Rect(w, "Spin", k, kTop, {0, -450}, {900, 600});
    // Dial, multiplier text and claim button all hang on this object, which the view receives as
    // spinObject, so they can be switched as one.
    Transform* s = T(spin);
    constexpr float kRadius = 270.0f;
    RectTransform* dial = Rect(w, "Dial", s, kTop, {0, 0}, {2 * kRadius, 2 * kRadius});
    Image* rim = Disc(w, "Rim", T(dial), kCentre, {0, 0}, 2 * kRadius + 36, kNavy);
    rim->raycastTarget = false;
    rim->type = Image::Type::Filled;
    rim->fillMethod = Image::FillMethod::Radial360;
    rim->fillOrigin = Image::RadialTop;
    // The rim spans the same 200 degrees as the four bands together (72 + 59 + 37 + 32) and is
    // turned by 90 to begin on the left, where x2 does. It reaches 18 units beyond them.
    rim->fillAmount = 200.0f / 360.0f;
    rim->GetTransform().SetLocalEulerAngles(vec3(0, 0, 90));
    // Each band ends where its neighbour begins, so the dial has no gaps. Nothing here hands these
    // limits to WinView: changing them changes the picture alone.
    DialBand(w, T(dial), kRadius, 18, 90, kBlue, "x2");
    DialBand(w, T(dial), kRadius, -41, 18, kGreen, "x3");
    DialBand(w, T(dial), kRadius, -78, -41, kOrange, "x4");
    DialBand(w, T(dial), kRadius, -110, -78, kRed, "x5");
    Image* needle = Panel(w, "Needle", T(dial), kCentre, {0, 0}, {26, kRadius - 20}, kNavy, 13);
    needle->raycastTarget = false;
    // With the pivot at its lower end the needle swings about the dial's centre. It is 250 long
    // and stops 20 short of the bands' outer edge.
    needle->GetRectTransform()->pivot = {0.5f, 0.0f};
    // Made after the needle, so it covers the needle's lower end.
    Image* hub = Disc(w, "Hub", T(dial), kCentre, {0, 0}, 64, kNavy);
    hub->raycastTarget = false;
    // The starting text agrees with a needle that points straight up: 0 degrees lies in the band
    // from -41 to 18.
    Text* multiply = Label(w, "TextMultiply", s, kTop, {0, -325}, {300, 100}, "x3", 88, kOrange);
    Button* spinButton =
        MakeButton(w, "WinSpin", s, kTop, {0, -460}, {600, 130}, kGreen, "CLAIM  \xE2\x96\xB6 AD", 58, {});

    // Replay covers -400 to -70 and next -30 to 400, so the pair fills the width evenly with 40
    // units between.
    Button* replay = MakeButton(w, "WinReplay", k, kBottom, {-235, 50}, {330, 140}, kBlue, "REPLAY", 56, {});
    Button* next = MakeButton(w, "WinNext", k, kBottom, {185, 50}, {430, 140}, kOrange, "NEXT", 76, {});

    RectTransform* coins = Rect(w, "CoinEffect", r, kCentre, {0, 0}, {400, 400});
    // Seven coins on a circle of radius 150, about 51.4 degrees apart, the first one to the right
    // of the centre.
    for (int i = 0; i < 7; ++i) {
        const float a = glm::radians(float(i) * 360.0f / 7.0f);
        Coin(w, T(coins), kCentre, {std::cos(a) * 150.0f, std::sin(a) * 150.0f}, 90);
    }
    coins->GetGameObject()->SetActive(false);

    WinView* v = root->GetGameObject()->AddComponent<WinView>();
    v->textTotalReward = total;
    v->textRescue = rescue;
    v->textRescueReward = rescueReward;
    v->textCollectedReward = collected;
    v->textMultiply = multiply;
    v->needleRect = needle->GetRectTransform();
    v->spinObject = spin->GetGameObject();
    v->startView = start;
    v->coinEffect = coins->GetGameObject();
    // The buttons were made before the view existed, so they got empty handlers and are tied to it
    // here. Capturing the plain pointer works because the view and its buttons hang on the same
    // root and go away together.
    spinButton->onClick.Subscribe([v] { v->OnSpinClicked(); });
    next->onClick.Subscribe([v] { v->NextButtonClicked(); });
    replay->onClick.Subscribe([v] { v->ReplayButtonClicked(); });
    return v;
}

// --- Lose --------------------------------------------------------------------------------

LoseView* BuildLose(World& w, Transform* canvas) {
    RectTransform* root = ScreenRoot(w, "LoseView", canvas);
    Transform* r = T(root);
    Shade(w, r);
    Image* card = Panel(w, "Card", r, kCentre, {0, 80}, {920, 1200}, kPanel, 60);
    Transform* k = T(card);

    // Each mode has its own full-size layer with ribbon and text. The buttons below hang on the
    // card itself, so both modes share them.
    RectTransform* hide = Fill(w, "ModeHide", k);
    Image* ribbonH = Panel(w, "Ribbon", T(hide), kTop, {0, 40}, {820, 160}, kRed, 50);
    ribbonH->raycastTarget = false;
    Label(w, "Head", T(ribbonH), kCentre, {0, 0}, {820, 160}, "YOU WERE CAUGHT!", 68);
    Label(w, "Sub", T(hide), kTop, {0, -220}, {820, 80}, "The seeker found you.", 50, kNavy, TextAnchor::MiddleCenter,
          false);
    RectTransform* seek = Fill(w, "ModeSeek", k);
    Image* ribbonS = Panel(w, "Ribbon", T(seek), kTop, {0, 40}, {820, 160}, kRed, 50);
    ribbonS->raycastTarget = false;
    Label(w, "Head", T(ribbonS), kCentre, {0, 0}, {820, 160}, "TIME'S UP!", 76);
    Label(w, "Sub", T(seek), kTop, {0, -220}, {820, 80}, "Not enough hiders found.", 50, kNavy,
          TextAnchor::MiddleCenter, false);

    Label(w, "TryWith", k, kTop, {0, -360}, {820, 70}, "TRY AGAIN WITH A BOOSTER", 44, kOrange);
    // Seek mode offers only the first two.
    Button* speed =
        MakeButton(w, "LoseSpeedUp", k, kTop, {0, -500}, {700, 150}, kPurple, "SPEED UP  \xE2\x96\xB6 AD", 58, {});
    // The three offers share one place and size; with more than one holder active they would cover
    // each other.
    Button* wall = MakeButton(w, "LoseIgnoreWall", k, kTop, {0, -500}, {700, 150}, kPurple,
                              "GHOST WALLS  \xE2\x96\xB6 AD", 58, {});
    Button* invisible =
        MakeButton(w, "LoseInvisible", k, kTop, {0, -500}, {700, 150}, kPurple, "INVISIBLE  \xE2\x96\xB6 AD", 58, {});
    Button* skip =
        MakeButton(w, "LoseSkip", k, kBottom, {0, 330}, {700, 150}, kGreen, "SKIP LEVEL  \xE2\x96\xB6 AD", 58, {});
    // Takes the same place as LoseSkip, since the screen offers one or the other. Both end at 330
    // above the card's bottom, 60 over the replay button.
    Button* next = MakeButton(w, "LoseNext", k, kBottom, {0, 330}, {700, 150}, kGreen, "NEXT", 70, {});
    Button* replay = MakeButton(w, "LoseReplay", k, kBottom, {0, 130}, {520, 140}, kOrange, "REPLAY", 66, {});

    LoseView* v = root->GetGameObject()->AddComponent<LoseView>();
    v->objectModeHide = hide->GetGameObject();
    v->objectModeSeek = seek->GetGameObject();
    v->skipButton = HolderOf(skip);
    v->nextButton = HolderOf(next);
    // The order is a rule for LoseView: seek mode draws from the first two entries, so the
    // invisible offer has to stay last.
    v->boosterButtons = {HolderOf(speed), HolderOf(wall), HolderOf(invisible)};
    speed->onClick.Subscribe([v] { v->SpeedUpButtonClicked(); });
    wall->onClick.Subscribe([v] { v->IgnoreWallButtonClicked(); });
    invisible->onClick.Subscribe([v] { v->InvisibleButtonClicked(); });
    skip->onClick.Subscribe([v] { v->SkipButtonClicked(); });
    next->onClick.Subscribe([v] { v->NextButtonClicked(); });
    replay->onClick.Subscribe([v] { v->ReplayButtonClicked(); });
    return v;
}

// --- Shop --------------------------------------------------------------------------------

// A skin model for the preview: the character without what makes it play (its behaviour, body
// and triggers), so nothing in the level finds or bumps into it.
GameObject* PreviewModel(World& w, const nlohmann::json& record, Transform* parent) {
    GameObject* model = BuildCharacter(w, record);
    // A record that yields no character is passed on as null, and BuildPreview then simply has one
    // model fewer.
    if (!model) return nullptr;
    for (auto* c : model->GetComponents<Character>()) w.Destroy(c);
    for (auto* c : model->GetComponents<Rigidbody>()) w.Destroy(c);
    // These parts are found by child name, and a model that lacks one of them is left as it is.
    for (const char* part : {"Trigger", "CageEffect", "MovingEffect", "Rescue", "Catch"})
        if (Transform* t = model->GetTransform().Find(part)) w.Destroy(t->GetGameObject());
    // The model takes its new parent's frame and does not keep its world pose. The next two calls
    // put it on the parent's origin, unturned; its scale is not touched.
    model->GetTransform().SetParent(parent, false);
    model->GetTransform().SetLocalPosition(vec3(0.0f));
    model->GetTransform().SetLocalRotation(quat(1, 0, 0, 0));
    return model;
}

CharacterPreview* BuildPreview(World& w, bool models) {
    GameObject* root = w.CreateObject("ShopPreview");
    // Inactive while it is assembled, so CharacterPreview has its camera and avatars set before
    // its creation runs.
    root->SetActive(false);
    // Far below any level, beyond the play camera's far plane.
    root->GetTransform().SetPosition(vec3(0, -5000, 0));
    GameObject* camObj = w.CreateObject("PreviewCamera", &root->GetTransform());
    camObj->GetTransform().SetLocalPosition(vec3(0, 1.3f, -4.6f));
    // LookAt takes a world position, so the root must already stand at its final depth. From 1.3
    // up and 4.6 back to a point 0.9 up, the view tilts down by about 5 degrees.
    camObj->GetTransform().LookAt(root->GetTransform().Position() + vec3(0, 0.9f, 0));
    Camera* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 32.0f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    // Clear to transparent: only the model shows, over the round white frame (an opaque clear
    // drew the texture's square corners past the circle).
    cam->backgroundColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 30.0f;
    GameObject* spawn = w.CreateObject("Spawn", &root->GetTransform());
    GameObject* hiders = w.CreateObject("HiderAvatar", &spawn->GetTransform());
    GameObject* seekers = w.CreateObject("SeekerAvatar", &spawn->GetTransform());
    // Models turn to face the camera (characters face +z, the camera looks along +z).
    spawn->GetTransform().SetLocalEulerAngles(vec3(0, 180, 0));
    // Without models both avatar parents exist but stay empty, so the references given to
    // CharacterPreview are still set.
    if (models) {
        for (const auto& rec : HiderSkinRecords()) PreviewModel(w, rec, &hiders->GetTransform());
        for (const auto& rec : SeekerSkinRecords()) PreviewModel(w, rec, &seekers->GetTransform());
    }
    CharacterPreview* p = root->AddComponent<CharacterPreview>();
    p->camera = cam;
    p->hiderAvatar = hiders;
    p->seekerAvatar = seekers;
    p->spawnPoint = &spawn->GetTransform();
    return p;
}

SelectionPageView* BuildPage(World& w, Transform* parent, bool seeker) {
    // The height of 780 has room for four rows: three steps of 190 plus one tile of 164 make 734.
    RectTransform* page = Rect(w, seeker ? "SeekerPage" : "HiderPage", parent, kTop, {0, -705}, {1000, 780});
    page->GetGameObject()->SetActive(false);
    SelectionPageView* v = page->GetGameObject()->AddComponent<SelectionPageView>();
    // Set before anything else, because Letters, IdAt and Unlock are called on this page further
    // down, while it is still inactive.
    v->isSeeker = seeker;
    // Made before the portraits and so drawn under them. At 196 against a tile of 164, it shows as
    // a border of 16 round the chosen one.
    Image* frame = Panel(w, "Selected", T(page), kCentre, {0, 0}, {196, 196}, kYellow, 44);
    frame->raycastTarget = false;
    v->selectedImage = frame->GetRectTransform();
    const std::string& letters = v->Letters();
    const int cols = 5;
    const int n = int(letters.size());
    // Division rounded up: 12 letters give (12 + 4) / 5 = 3 rows, 10 letters give 2.
    const int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        const int row = i / cols, col = i % cols;
        const int inRow = std::min(cols, n - row * cols);
        // A row is centred by its own count, so a short last row stands in the middle: two items
        // go to -95 and 95, a full row of five from -380 to 380. Rows count downwards, so with
        // three of them y is 190, 0 and -190.
        const vec2 pos{(col - (inRow - 1) * 0.5f) * 190.0f, ((rows - 1) * 0.5f - row) * 190.0f};
        Image* back = Panel(w, "Back", T(page), kCentre, pos, {164, 164}, Color(1, 1, 1, 0.6f), 36);
        back->raycastTarget = false;
        Image* img = Rect(w, v->IdAt(i), T(page), kCentre, pos, {150, 150})->GetGameObject()->AddComponent<Image>();
        Label(w, "Letter", T(img), kCentre, {0, 0}, {150, 150}, std::string(1, letters[size_t(i)]), 80);
        Button* b = img->GetGameObject()->AddComponent<Button>();
        // The flag is read at press time, so a portrait unlocked later answers taps without new
        // wiring.
        b->onClick.Subscribe([v, img, i] {
            if (img->raycastTarget) v->SelectId(i);  // a locked portrait takes no taps
        });
        // Entry i of this list belongs to letter i and to the index SelectId receives, so the
        // pushes must follow the loop's order.
        v->selectionButtonImages.push_back(img);
        // Portraits load with the shop, not on its first opening: a session's memory is then all
        // taken at start and stays flat. Opening the page sets each one's real locked state.
        v->Unlock(img, false, i);
    }
    return v;
}

ShopView* BuildShop(World& w, Transform* canvas, CharacterPreview* preview) {
    RectTransform* root = ScreenRoot(w, "ShopView", canvas);
    Transform* r = T(root);
    // The opaque root image covers the start screen, which stays active behind the shop.
    root->GetGameObject()->AddComponent<Image>()->color = kSky;
    Image* floor = Panel(w, "Floor", r, kBottom, {0, 0}, {1080, 1250}, Color(0.27f, 0.66f, 0.98f, 1), 0);
    floor->raycastTarget = false;

    // Top to bottom: the coin pill, page name and close button in one row, the preview, the page
    // dots, the portrait grid, and the unlock buttons clear of the advertisement banner.
    Text* cash = CoinPill(w, r, kTopLeft, {40, -90});
    Text* name = Title(w, r, kTop, {0, -90}, "HIDER", 72, kWhite);
    Button* close = MakeButton(w, "ShopClose", r, kTopRight, {-100, -90}, {120, 120}, kRed, "X", 70, {});

    Image* frame = Disc(w, "PreviewFrame", r, kTop, {0, -200}, 460, kWhite);
    frame->raycastTarget = false;
    RawImage* raw =
        Rect(w, "Preview", T(frame), kCentre, {0, 0}, {440, 440})->GetGameObject()->AddComponent<RawImage>();
    raw->raycastTarget = false;
    // The page buttons run from 355 to 505 below the top, centred at 430 like the preview disc,
    // which runs from 200 to 660.
    Button* prev = MakeButton(w, "ShopPrevPage", r, kTop, {-400, -355}, {120, 150}, kBlue, "<", 80, {});
    Button* next = MakeButton(w, "ShopNextPage", r, kTop, {400, -355}, {120, 150}, kBlue, ">", 80, {});

    std::vector<Image*> dots;
    for (int i = 0; i < 2; ++i) {
        Image* d = Disc(w, "Dot" + std::to_string(i), r, kTop, {(i - 0.5f) * 60.0f, -672}, 30, Color(1, 1, 1, 0.5f));
        d->raycastTarget = false;
        dots.push_back(d);
    }
    // Four units larger than a dot and placed 2 higher, so both have their centre 687 below the
    // top. It starts on the left dot, the one at x -30.
    Image* dotMark = Disc(w, "DotSelected", r, kTop, {-30, -670}, 34, kWhite);
    dotMark->raycastTarget = false;

    SelectionPageView* hiders = BuildPage(w, r, false);
    SelectionPageView* seekers = BuildPage(w, r, true);

    // One parent for both unlock buttons, so the view can switch them together. They cover -470 to
    // -10 and 10 to 470, and stand 285 to 435 above the bottom.
    RectTransform* unlock = Rect(w, "UnlockButtons", r, kBottom, {0, 280}, {1000, 160});
    Button* byCash =
        MakeButton(w, "ShopUnlockCash", T(unlock), kCentre, {-240, 0}, {460, 150}, kOrange, "RANDOM  100", 56, {});
    Button* byAds = MakeButton(w, "ShopUnlockAds", T(unlock), kCentre, {240, 0}, {460, 150}, kGreen,
                               "+100  \xE2\x96\xB6 AD", 56, {});

    // Created after all other widgets of the shop and so lying over them: while it is active, its
    // invisible image takes the taps meant for the controls below.
    RectTransform* blocker = Fill(w, "Blocker", r);
    blocker->GetGameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    blocker->GetGameObject()->SetActive(false);

    ShopView* v = root->GetGameObject()->AddComponent<ShopView>();
    v->characterPreview = preview;
    v->textCash = cash;
    v->rawImage = raw;
    v->blocker = blocker->GetGameObject();
    v->namePage = name;
    v->buttonNextPage = HolderOf(next);
    v->buttonPrevPage = HolderOf(prev);
    v->unlockButtons = unlock->GetGameObject();
    // Hiders are page 0 and seekers page 1, matching the left and right dot and the texts the shop
    // is built with.
    v->pages = {hiders, seekers};
    v->dotImages.assign(dots.begin(), dots.end());
    v->selectionDotRect = dotMark->GetRectTransform();
    close->onClick.Subscribe([v] { v->Close(); });
    prev->onClick.Subscribe([v] { v->PrevPageClicked(); });
    next->onClick.Subscribe([v] { v->NextPageClicked(); });
    byCash->onClick.Subscribe([v] { v->ButtonUnlockByCashClicked(); });
    byAds->onClick.Subscribe([v] { v->ButtonUnlockByAdsClicked(); });
    return v;
}

// --- Settings ----------------------------------------------------------------------------

SettingView* BuildSettings(World& w, Transform* canvas) {
    RectTransform* root = ScreenRoot(w, "SettingView", canvas);
    Transform* r = T(root);
    CanvasGroup* group = root->GetGameObject()->AddComponent<CanvasGroup>();
    Shade(w, r);
    Image* card = Panel(w, "Main", r, kCentre, {0, 0}, {860, 1000}, kPanel, 60);
    Transform* k = T(card);
    // The ribbon ends short of the close button in the card's corner.
    Image* ribbon = Panel(w, "Ribbon", k, kTop, {0, 40}, {580, 150}, kBlue, 50);
    ribbon->raycastTarget = false;
    Label(w, "Head", T(ribbon), kCentre, {0, 0}, {580, 150}, "SETTINGS", 72);
    // The button covers 730 to 840 of the card's 860 units in width, and the ribbon ends at 720.
    Button* close = MakeButton(w, "SettingsClose", k, kTopRight, {-20, 20}, {110, 110}, kRed, "X", 64, {});

    // Added ahead of the rows, because the loop below writes its fields. The root is still
    // inactive, so its creation waits until they are set.
    SettingView* v = root->GetGameObject()->AddComponent<SettingView>();
    // Describes a settings line as data: the member pointers name the SettingView fields that
    // receive the line's objects and the method its switch calls. A further setting needs another
    // entry in the table and a higher count in both the array and the loop.
    struct Row {
        const char* label;
        const char* button;
        Ref<GameObject> SettingView::*enabled;
        Ref<GameObject> SettingView::*disabled;
        Ref<RectTransform> SettingView::*on;
        Ref<RectTransform> SettingView::*off;
        void (SettingView::*press)();
    };
    const Row rows[3] = {
        {"Music", "SettingsMusic", &SettingView::buttonMusicEnabled, &SettingView::buttonMusicDisabled,
         &SettingView::iconMusicOn, &SettingView::iconMusicOff, &SettingView::ButtonMusicClicked},
        {"Sound", "SettingsSound", &SettingView::buttonSoundEnabled, &SettingView::buttonSoundDisabled,
         &SettingView::iconSoundOn, &SettingView::iconSoundOff, &SettingView::ButtonSoundClicked},
        {"Vibrate", "SettingsVibrate", &SettingView::buttonVibrateEnabled, &SettingView::buttonVibrateDisabled,
         &SettingView::iconVibrateOn, &SettingView::iconVibrateOff, &SettingView::ButtonVibrationClicked},
    };
    for (int i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        // Lines begin 200, 365 and 530 below the card's top; each is 140 tall, which leaves 25
        // between them.
        RectTransform* line = Rect(w, row.label, k, kTop, {0, -200.0f - 165.0f * i}, {720, 140});
        Label(w, "Name", T(line), {0, 0.5f}, {20, 0}, {360, 100}, row.label, 60, kNavy, TextAnchor::MiddleLeft);
        // The switch: a green track when on, grey when off, both named for the setting so the
        // visible one is the one pressed; the knob slides over them.
        Button* on = MakeButton(w, row.button, T(line), {1, 0.5f}, {-20, 0}, {240, 110}, kGreen, "", 0, {});
        Button* off = MakeButton(w, row.button, T(line), {1, 0.5f}, {-20, 0}, {240, 110}, kGrey, "", 0, {});
        // Both faces of the switch call the same method, so a press works in either state. The
        // method pointer is copied into the handler, as the table is gone once this function
        // returns.
        on->onClick.Subscribe([v, p = row.press] { (v->*p)(); });
        off->onClick.Subscribe([v, p = row.press] { (v->*p)(); });
        // The two knobs mark the end positions. The track runs from -260 to -20 of the line's
        // right edge, so -27 leaves 7 units at the right end and -157, with a width of 96, leaves
        // 7 at the left.
        Image* knobOn = Disc(w, "KnobOn", T(line), {1, 0.5f}, {-27, 0}, 96, kWhite);
        knobOn->raycastTarget = false;
        Image* knobOff = Disc(w, "KnobOff", T(line), {1, 0.5f}, {-157, 0}, 96, kWhite);
        knobOff->raycastTarget = false;
        v->*row.enabled = HolderOf(on);
        v->*row.disabled = HolderOf(off);
        v->*row.on = knobOn->GetRectTransform();
        v->*row.off = knobOff->GetRectTransform();
    }
    Button* privacy =
        MakeButton(w, "SettingsPrivacy", k, kBottom, {0, 130}, {520, 120}, kPurple, "Privacy Policy", 52, {});

    v->audioMixer = &AudioSystem::Get(w).Mixer();
    v->panelGroup = group;
    // The card alone is given as the part to slide, while the canvas group on the root fades the
    // shade with it.
    v->main = card->GetRectTransform();
    close->onClick.Subscribe([v] { v->Close(); });
    privacy->onClick.Subscribe([v] { v->ButtonPrivacyPolicyClicked(); });
    return v;
}

// --- Rating ------------------------------------------------------------------------------

RateView* BuildRate(World& w, Transform* canvas) {
    RectTransform* root = ScreenRoot(w, "RateView", canvas);
    Transform* r = T(root);
    CanvasGroup* group = root->GetGameObject()->AddComponent<CanvasGroup>();
    Shade(w, r);
    Image* card = Panel(w, "Main", r, kCentre, {0, 0}, {900, 820}, kPanel, 60);
    Transform* k = T(card);
    Image* ribbon = Panel(w, "Ribbon", k, kTop, {0, 40}, {760, 150}, kOrange, 50);
    ribbon->raycastTarget = false;
    Label(w, "Head", T(ribbon), kCentre, {0, 0}, {760, 150}, "ENJOYING IT?", 72);
    Label(w, "Sub", k, kTop, {0, -200}, {820, 80}, "Tap a star to rate the game", 48, kNavy, TextAnchor::MiddleCenter,
          false);
    // Added before the stars, because the loop fills its two lists and its handlers capture it.
    RateView* v = root->GetGameObject()->AddComponent<RateView>();
    for (int i = 0; i < 5; ++i) {
        // Slots of 150 stand 160 apart from -320 to 320, which leaves 10 units between neighbours.
        RectTransform* slot =
            Rect(w, "RateStar" + std::to_string(i + 1), k, kTop, {(i - 2) * 160.0f, -320}, {150, 150});
        // The invisible square takes the tap, so a press between a star's points counts too. The
        // two stars on it do not take touches themselves.
        Image* hit = slot->GetGameObject()->AddComponent<Image>();
        hit->color = Color(1, 1, 1, 0);
        Button* b = slot->GetGameObject()->AddComponent<Button>();
        // A press tint would have nothing visible to colour here; the gold stars show the choice.
        b->transition = Selectable::Transition::None;
        // Scores run from 1 to 5 while the loop runs from 0 to 4.
        b->onClick.Subscribe([v, i] { v->SelectStar(i + 1); });
        // Grey and gold cover the same spot, and RateView::UpdateStars leaves one of each pair
        // active. Index i must mean the same star in both lists.
        Image* gray = Star(w, "Gray", T(slot), kCentre, {0, 0}, 150, kGrey);
        gray->raycastTarget = false;
        Image* gold = Star(w, "Gold", T(slot), kCentre, {0, 0}, 150, kYellow);
        gold->raycastTarget = false;
        v->imagesStarGray.push_back(gray);
        v->imagesStarGold.push_back(gold);
    }
    // Stars 320..470 below the top, the button 110..260 above the bottom: apart, not touching.
    Button* submit = MakeButton(w, "RateSubmit", k, kBottom, {0, 110}, {520, 150}, kGreen, "SUBMIT", 68, {});
    v->panelGroup = group;
    v->main = card->GetRectTransform();
    submit->onClick.Subscribe([v] { v->Submit(); });
    return v;
}

// --- Debug and toast ---------------------------------------------------------------------

DebugView* BuildDebug(World& w, Transform* canvas, const std::shared_ptr<ScreenHooks>& hooks) {
    RectTransform* root = ScreenRoot(w, "DebugView", canvas);
    root->GetGameObject()->SetActive(true);  // listens for its key while the panel is hidden
    Image* panel = Panel(w, "Panel", T(root), kCentre, {0, 300}, {800, 460}, Color(0.1f, 0.12f, 0.2f, 0.92f), 40);
    Transform* p = T(panel);
    // Top to bottom with room between: the heading, the level field, the two buttons.
    Label(w, "Head", p, kTop, {0, -40}, {760, 80}, "DEBUG: GO TO LEVEL", 48);
    Image* field = Panel(w, "DebugInput", p, kCentre, {0, 40}, {500, 110}, kWhite, 24);
    Text* fieldText = Label(w, "Text", T(field), kCentre, {0, 0}, {480, 100}, "", 60, kNavy);
    InputField* input = field->GetGameObject()->AddComponent<InputField>();
    input->contentType = InputField::ContentType::IntegerNumber;
    // Five characters hold at most 99999, far inside the range of a 32-bit int.
    input->characterLimit = 5;
    input->textComponent = fieldText;
    Button* load = MakeButton(w, "DebugLoad", p, kBottom, {-150, 45}, {260, 110}, kGreen, "LOAD", 52, {});
    Button* close = MakeButton(w, "DebugClose", p, kBottom, {150, 45}, {260, 110}, kRed, "CLOSE", 52, {});
    panel->GetGameObject()->SetActive(false);
    DebugView* v = root->GetGameObject()->AddComponent<DebugView>();
    v->inputField = input;
    v->panel = panel->GetGameObject();
    // Looks the hook up when the view asks for a reload, so the flow can set it later; until then
    // the call does nothing.
    v->reloadLevel = [hooks] {
        if (hooks->ReloadLevel) hooks->ReloadLevel();
    };
    load->onClick.Subscribe([v] { v->LoadMap(); });
    close->onClick.Subscribe([v] { v->Close(); });
    return v;
}

// --- Paused ------------------------------------------------------------------------------

PauseView* BuildPause(World& w, Transform* canvas) {
    RectTransform* root = Fill(w, "PauseView", canvas);  // active: it hears the pause notification
    RectTransform* panel = Fill(w, "Panel", T(root));
    Transform* p = T(panel);
    Shade(w, p);  // catches every tap while the game stands still
    Image* card = Panel(w, "Card", p, kCentre, {0, 0}, {720, 560}, kPanel, 60);
    Transform* k = T(card);
    Image* ribbon = Panel(w, "Ribbon", k, kTop, {0, 40}, {600, 150}, kBlue, 50);
    ribbon->raycastTarget = false;
    Label(w, "Head", T(ribbon), kCentre, {0, 0}, {600, 150}, "Paused", 76);
    Image* icon = Disc(w, "Icon", k, kCentre, {0, 10}, 190, kSky);
    icon->raycastTarget = false;
    // Two bars 38 wide, centred 30 to either side of the middle, leave 22 units between them.
    for (float x : {-30.0f, 30.0f}) {
        Image* bar = Panel(w, "Bar", T(icon), kCentre, {x, 0}, {38, 96}, kWhite, 14);
        bar->raycastTarget = false;
    }
    Label(w, "Sub", k, kBottom, {0, 90}, {680, 70}, "Come back to play on", 46, kNavy, TextAnchor::MiddleCenter, false);
    // Hiding the panel takes the shade along, so the overlay blocks no taps until a pause shows
    // it.
    panel->GetGameObject()->SetActive(false);
    // The root is active already, so the component starts before the two fields below are set.
    // That works because PauseView has no creation step that reads them.
    PauseView* v = root->GetGameObject()->AddComponent<PauseView>();
    v->panel = panel->GetGameObject();
    v->audioMixer = &AudioSystem::Get(w).Mixer();
    return v;
}

// Every button of the screens clicks: one source on the canvas plays the press sound.
void AddButtonSounds(World& w, Canvas* canvas) {
    // The source belongs to no single screen, so a press that hides its own screen leaves the
    // source active.
    AudioSource* click = EffectSource(w, T(canvas), "ButtonSound", "button");
    // A Ref and not a plain pointer: once the source has been destroyed, the handlers get null
    // from it and stay silent.
    Ref<AudioSource> ref(click);
    // The flag takes in inactive objects, which matters because most screens are still hidden at
    // this point. Buttons made after this call get no sound, so it has to follow the last Build
    // call.
    for (Button* b : canvas->GetGameObject()->GetComponentsInChildren<Button>(true))
        b->onClick.Subscribe([ref] {
            if (AudioSource* a = ref.Get(); a && a->clip) a->PlayOneShot(a->clip);
        });
}

ToastView* BuildToast(World& w, Transform* canvas) {
    // Fill leaves the root active and the pill alone is hidden, so the view can run while no
    // message shows.
    RectTransform* root = Fill(w, "Toast", canvas);
    Image* pill = Panel(w, "Pill", T(root), kBottom, {0, 380}, {860, 120}, Color(0.1f, 0.12f, 0.2f, 0.85f), 60);
    pill->raycastTarget = false;
    Text* label =
        Label(w, "Text", T(pill), kCentre, {0, 0}, {840, 110}, "", 52, kWhite, TextAnchor::MiddleCenter, false);
    pill->GetGameObject()->SetActive(false);
    ToastView* v = root->GetGameObject()->AddComponent<ToastView>();
    v->label = label;
    v->panel = pill->GetGameObject();
    return v;
}

}  // namespace

void OpenShop(ShopView* shop) {
    if (!shop) return;
    // One path or the other: activating an uncreated shop and calling Open as well would open it
    // twice.
    if (shop->IsCreated())
        shop->Open();
    else
        shop->GetGameObject()->SetActive(true);  // its creation opens it
}

ScreenSet BuildScreens(World& w, const ScreensOptions& o) {
    ScreenSet s;
    s.hooks = std::make_shared<ScreenHooks>();
    s.canvas = CreateCanvas(w, "Screens", o.sortingOrder);
    s.canvas->GetGameObject()->AddComponent<CanvasFit>()->canvas = s.canvas;
    Transform* c = T(s.canvas);

    // Back to front: play display, tutorial, start, results, shop, panels, loading, debug, toast,
    // the paused overlay.
    s.play = BuildPlay(w, c, o);
    s.tutorial = BuildTutorial(w, c, s.play->joystick.Get());
    // Lives in the 3D world and not on the canvas, so it has no part in the drawing order; it
    // merely has to exist before the shop that shows it.
    s.preview = BuildPreview(w, o.buildPreviewModels);
    // BuildStart needs the shop, and the shop must be drawn over the start screen. The empty slot
    // settles this: it takes the start screen's place in the drawing order now and is filled once
    // the shop exists.
    RectTransform* startSlot = Fill(w, "StartSlot", c);  // keeps the start screen under the results
    s.lose = BuildLose(w, c);
    s.shop = BuildShop(w, c, s.preview);
    s.start = BuildStart(w, T(startSlot), s.shop, s.hooks);
    // Comes after the start screen, whose view it keeps. It is still drawn above it, because the
    // slot was created earlier.
    s.win = BuildWin(w, c, s.start);
    s.settings = BuildSettings(w, c);
    s.rate = BuildRate(w, c);
    s.loading = BuildLoading(w, c);
    s.debug = BuildDebug(w, c, s.hooks);
    s.toast = BuildToast(w, c);
    s.pause = BuildPause(w, c);

    ShopView* shop = s.shop;
    SettingView* settings = s.settings;
    // Adds an action to a button found by object name, inactive ones included, as the start screen
    // is not active yet. The name is that of the face, which carries the Button; its holder has
    // "Holder" appended. A name that is not found is passed over.
    auto bind = [&w](const char* name, std::function<void()> f) {
        GameObject* o = w.FindIncludingInactive(name);
        if (Button* b = o ? o->GetComponent<Button>() : nullptr) b->onClick.Subscribe(std::move(f));
    };
    bind("ButtonShop", [shop] { OpenShop(shop); });
    bind("ButtonSettings", [settings] { settings->Open(); });
    AddButtonSounds(w, s.canvas);

    // The play display and the start screen are up from the start; results and panels open on
    // demand. The settings and rating panels run their creation now (stored switches, volumes).
    T(s.play)->GetGameObject()->SetActive(true);
    // StartView's creation runs now, but its controls child is still hidden, so no button shows
    // until the flow opens the screen.
    T(s.start)->GetGameObject()->SetActive(true);
    for (Component* panel : {static_cast<Component*>(s.settings), static_cast<Component*>(s.rate)}) {
        // The first activation runs the creation, and switching off in the same step keeps the
        // panel from being seen. For the rating panel this also stores the card's place before a
        // slide has moved it.
        panel->GetGameObject()->SetActive(true);
        panel->GetGameObject()->SetActive(false);
    }
    return s;
}

}  // namespace hideout
