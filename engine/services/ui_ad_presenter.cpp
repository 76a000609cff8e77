/*
 * Builds and updates the screen objects of local advertisements. ShowFullScreen creates a fresh
 * panel and pauses the world, UpdateFullScreen then brings its texts and close button up to date,
 * and HideFullScreen destroys it and ends the pause. The banner is separate: it is built on first
 * use and afterwards only switched on and off. Objects are held through handles that are checked
 * before use, because the world owns them and may destroy them first.
 */
#include "engine/services/ui_ad_presenter.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hideout {

namespace {

// Creates a centred label under `parent`, placed relative to `anchor`, a fraction of the parent's
// box: {0.5, 0.75} is the middle, three quarters of the way up.
Text* AddLabel(World& world, Component* parent, const char* name, const std::string& text, float size, vec2 anchor,
               vec2 position, vec2 box, Color color) {
    RectTransform* rt = CreateUiObject(world, name, parent);
    rt->SetAnchored(anchor, position, box);
    Text* t = rt->GetGameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    return t;
}

}  // namespace

UiAdPresenter::~UiAdPresenter() {
    // The world may already be tearing its objects down; destroying a dead handle is a no-op.
    if (GameObject* g = fullScreen_.Get()) world_.Destroy(g);
    if (GameObject* g = banner_.Get()) world_.Destroy(g);
}

void UiAdPresenter::ShowFullScreen(const FullScreenAdView& view, std::function<void()> onClose) {
    // Removes a panel that is still up and ends the pause it caused, so the check below sees the
    // world's own pause state.
    HideFullScreen();
    if (!world_.IsPaused()) {
        // Remembers that this pause is ours; HideFullScreen must not resume a world that something
        // else had paused.
        pausedGame_ = true;
        world_.SendApplicationPause(true);
    }
    Canvas* canvas = CreateCanvas(world_, "AdFullScreen", kSortingOrder);
    GameObject* root = canvas->GetGameObject();
    // Keeps the panel alive when a scene change destroys the other objects.
    world_.DontDestroyOnLoad(root);
    fullScreen_ = root;
    rewarded_ = view.rewarded;
    // No clamped count is ever -1, so the first update always writes the countdown.
    shownSeconds_ = -1;
    shownReward_ = false;

    RectTransform* bg = CreateUiObject(world_, "AdBackground", canvas);
    bg->StretchToParent();
    Image* back = bg->GetGameObject()->AddComponent<Image>();
    back->color = Color(0.08f, 0.09f, 0.12f, 1.0f);  // opaque and a raycast target: blocks the game

    AddLabel(world_, canvas, "AdTitle", view.title, 72, {0.5f, 0.75f}, {0, 0}, {1000, 120}, Color(1));
    AddLabel(world_, canvas, "AdNetwork", view.networkName, 40, {0.5f, 0.68f}, {0, 0}, {1000, 80},
             Color(0.7f, 0.7f, 0.75f, 1));
    countdown_ = AddLabel(world_, canvas, "AdCountdown", "", 140, {0.5f, 0.5f}, {0, 0}, {600, 200}, Color(1));
    rewardNotice_ = AddLabel(world_, canvas, "AdReward", view.rewarded ? "Watch to the end for your reward" : "", 44,
                             {0.5f, 0.38f}, {0, 0}, {1000, 90}, Color(1, 0.85f, 0.3f, 1));

    RectTransform* close = CreateUiObject(world_, "AdClose", canvas);
    close->SetAnchored({1.0f, 1.0f}, {-40, -40}, {120, 120});
    Image* closeImage = close->GetGameObject()->AddComponent<Image>();
    closeImage->color = Color(0.9f, 0.9f, 0.9f, 1);
    Button* button = close->GetGameObject()->AddComponent<Button>();
    // A click only reports to onClose, which is captured by copy; the panel stays up until
    // HideFullScreen is called.
    button->onClick.Subscribe([onClose] {
        if (onClose) onClose();
    });
    AddLabel(world_, close, "AdCloseLabel", "X", 70, {0.5f, 0.5f}, {0, 0}, {120, 120}, Color(0.1f, 0.1f, 0.1f, 1));
    // Hidden until an update passes closeAvailable as true.
    close->GetGameObject()->SetActive(false);
    closeButton_ = close->GetGameObject();
}

void UiAdPresenter::UpdateFullScreen(double secondsLeft, bool rewardEarned, bool closeAvailable) {
    if (!fullScreen_) return;
    // Rounds up, so 4.2 shows 5 and 0 appears only when the time is over. The small subtraction
    // absorbs floating-point noise: 45.0000004 stays 45 instead of becoming 46.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, secondsLeft - 1e-6)));
    if (Text* t = countdown_.Get(); t && seconds != shownSeconds_) {
        // "45" under a minute, "1:15" from a minute up.
        if (seconds <= 0)
            t->text.clear();
        else if (seconds < 60)
            t->text = std::to_string(seconds);
        else
            t->text = std::to_string(seconds / 60) + (seconds % 60 < 10 ? ":0" : ":") + std::to_string(seconds % 60);
        shownSeconds_ = seconds;
    }
    // An advertisement without a reward keeps its empty notice, whatever rewardEarned says.
    if (Text* r = rewardNotice_.Get(); r && rewarded_ && rewardEarned != shownReward_) {
        r->text = rewardEarned ? "Reward earned" : "Watch to the end for your reward";
        shownReward_ = rewardEarned;
    }
    if (GameObject* c = closeButton_.Get(); c && c->ActiveSelf() != closeAvailable) c->SetActive(closeAvailable);
}

// Harmless to call with nothing shown: the handles are empty and pausedGame_ is false, so no
// resume is sent.
void UiAdPresenter::HideFullScreen() {
    if (GameObject* g = fullScreen_.Get()) world_.Destroy(g);
    fullScreen_.Reset();
    countdown_.Reset();
    rewardNotice_.Reset();
    closeButton_.Reset();
    if (pausedGame_) {
        // Cleared before the notification, so a handler that calls back into here does not send a
        // second resume.
        pausedGame_ = false;
        world_.SendApplicationPause(false);
    }
}

void UiAdPresenter::SetBannerVisible(bool visible, Color background) {
    if (!visible) {
        // Only deactivated, so the next show reuses the same objects.
        if (GameObject* g = banner_.Get()) g->SetActive(false);
        return;
    }
    if (!banner_) {
        // One below the full-screen panel, which therefore covers the banner.
        Canvas* canvas = CreateCanvas(world_, "AdBanner", kSortingOrder - 1);
        world_.DontDestroyOnLoad(canvas->GetGameObject());
        RectTransform* strip = CreateUiObject(world_, "AdBannerStrip", canvas);
        // Anchored to both bottom corners with no extra width, the strip spans the canvas; the
        // pivot at its lower edge makes it extend upwards by kBannerHeight.
        strip->anchorMin = {0.0f, 0.0f};
        strip->anchorMax = {1.0f, 0.0f};
        strip->pivot = {0.5f, 0.0f};
        strip->anchoredPosition = {0, 0};
        strip->sizeDelta = {0, kBannerHeight};
        bannerImage_ = strip->GetGameObject()->AddComponent<Image>();
        AddLabel(world_, strip, "AdBannerText", "Advertisement", 40, {0.5f, 0.5f}, {0, 0}, {800, kBannerHeight},
                 Color(0.85f, 0.85f, 0.85f, 1));
        banner_ = canvas->GetGameObject();
    }
    // Applied on every show, so an existing banner takes a new colour too.
    if (Image* img = bannerImage_.Get()) img->color = background;
    banner_->SetActive(true);
}

}  // namespace hideout
