/*
 * Drives the settings panel from one table of three switches, each tying a preference key to its
 * buttons, its icons and, for music and sound, a mixer parameter. Awake brings mixer, buttons and
 * icons in line with the stored values. A click goes through Press, which stores the flipped value
 * first and then updates icons, volume and buttons. Open and Close fade the panel and share
 * panelGroup's alpha.
 */
#include "game/screens/setting_view.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/profile/game_prefs.h"
#include "game/screens/screen_common.h"

namespace hideout {

// The click handlers pick their entry by position: 0 music, 1 sound, 2 vibration. Reordering the
// rows would make the buttons flip the wrong switch.
const SettingView::Switch SettingView::kSwitches[3] = {
    {kMusicKey, "MusicVolume", &SettingView::buttonMusicEnabled, &SettingView::buttonMusicDisabled,
     &SettingView::iconMusicOn, &SettingView::iconMusicOff},
    {kSoundKey, "EffectVolume", &SettingView::buttonSoundEnabled, &SettingView::buttonSoundDisabled,
     &SettingView::iconSoundOn, &SettingView::iconSoundOff},
    {kVibrateKey, nullptr, &SettingView::buttonVibrateEnabled, &SettingView::buttonVibrateDisabled,
     &SettingView::iconVibrateOn, &SettingView::iconVibrateOff},
};

bool SettingView::GetValue(const std::string& key) const { return GamePrefs::Get(GetWorld()).GetInt(key, 1) == 1; }

// Written at once: a switch is a deliberate choice the next start must find even after a crash.
void SettingView::SetValue(const std::string& key, bool value) {
    Preferences& prefs = GamePrefs::Get(GetWorld());
    prefs.SetInt(key, value ? 1 : 0);
    prefs.Save();
}

void SettingView::Awake() {
    for (const Switch& s : kSwitches) {
        const bool on = GetValue(s.key);
        // Applies the stored choice to the mixer at startup, so a switch turned off earlier is
        // muted without a click.
        if (s.mixerParam && audioMixer) audioMixer->SetFloat(s.mixerParam, on ? kOnDb : kOffDb);
        ShowState(s, on);
        screens::SetShown(this->*s.on ? (this->*s.on)->GetGameObject() : nullptr, on);
        screens::SetShown(this->*s.off ? (this->*s.off)->GetGameObject() : nullptr, !on);
    }
    // Built here because main is still unset when the component is constructed; Open skips the
    // slide while this is empty.
    snapPointMain.emplace(main.Get(), 0.0f, 200.0f, false);
}

// The enabled and disabled objects are alternatives, so exactly one of the two is meant to show.
void SettingView::ShowState(const Switch& s, bool on) {
    screens::SetShown(this->*s.enabled, on);
    screens::SetShown(this->*s.disabled, !on);
}

void SettingView::Open() {
    GetGameObject()->SetActive(true);
    if (panelGroup) {
        // A closing fade still running would hide the panel just reopened.
        TweenManager::Of(GetWorld()).Kill(panelGroup.Get());
        // Restarts from transparent even when the panel was reopened halfway through a fade.
        panelGroup->alpha = 0.0f;
        DOFade(panelGroup.Get(), 1.0f, 0.5f);
    }
    if (snapPointMain) snapPointMain->MoveToInitializedPosition(0.2f, true).SetEase(Ease::OutQuad);
    screens::TraceScreen("settings", true);
}

void SettingView::Close() {
    GameObject* self = GetGameObject();
    if (panelGroup)
        DOFade(panelGroup.Get(), 0.0f, 0.4f).OnComplete([self] { self->SetActive(false); });
    else
        self->SetActive(false);
    screens::TraceScreen("settings", false);
    if (CloseAction) CloseAction();
}

void SettingView::ButtonMusicClicked() { Press(kSwitches[0]); }
void SettingView::ButtonSoundClicked() { Press(kSwitches[1]); }
void SettingView::ButtonVibrationClicked() { Press(kSwitches[2]); }

void SettingView::Press(const Switch& s) {
    const float now = float(GetWorld().time.RealtimeSinceStartup());
    // One timer serves all three switches: after a press at 10.0 s, a press on any of them at 10.4
    // s is dropped and one at 10.5 s counts.
    if (now < lastPressTime + pressDelay) return;
    lastPressTime = now;
    const bool on = !GetValue(s.key);  // anything but 1 counts as off, so it turns on
    SetValue(s.key, on);
    AnimateIcons((this->*s.on).Get(), (this->*s.off).Get(), on);
    if (s.mixerParam && audioMixer) audioMixer->SetFloat(s.mixerParam, on ? kOnDb : kOffDb);
    ShowState(s, on);
}

// Slides the visible icon onto the hidden one's place, then swaps them. Turning music off moves
// the "on" icon to the "off" position, hides it and shows the "off" icon there. If either icon is
// missing nothing moves, and the buttons still change through ShowState.
void SettingView::AnimateIcons(RectTransform* onIcon, RectTransform* offIcon, bool switchingOn) {
    RectTransform* moving = switchingOn ? offIcon : onIcon;
    RectTransform* arriving = switchingOn ? onIcon : offIcon;
    if (!moving || !arriving) return;
    // Remembered so the hidden icon returns to its own place and the next slide starts from there.
    const vec2 home = moving->anchoredPosition;
    DOAnchorPos(moving, arriving->anchoredPosition, kIconMoveSeconds).OnComplete([moving, arriving, home] {
        moving->anchoredPosition = home;
        moving->GetGameObject()->SetActive(false);
        arriving->GetGameObject()->SetActive(true);
    });
}

// The address comes from the deployment settings; an empty one is logged and opens nothing.
void SettingView::ButtonPrivacyPolicyClicked() {
    Services& services = Services::Get(GetWorld());
    const std::string& url = services.Deployment().privacyUrl;
    if (url.empty()) {
        Log::Warning("SettingView: deployment has no privacyUrl; nothing to open");
        return;
    }
    services.Phone().OpenUrl(url);
}

}  // namespace hideout
