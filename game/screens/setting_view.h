/*
 * Describes each switch as a row of data, so one press routine and one display routine serve all
 * three. The rows name the view's fields through member pointers, and the references themselves
 * are filled in by whoever builds the panel. Awake must run after that wiring, because it reads
 * the references to show the stored state.
 */
#pragma once
// SettingView: the settings panel: music, sound and vibration switches kept in the stored
// preferences "music", "sound" and "vibrate" (1 = on; missing = on), and the privacy page link.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/screens/screen_rect_snap_point.h"

namespace hideout {
class AudioMixer;
class CanvasGroup;
class GameObject;
class RectTransform;

class SettingView : public Component {
public:
    static constexpr const char* kMusicKey = "music";
    static constexpr const char* kSoundKey = "sound";
    static constexpr const char* kVibrateKey = "vibrate";
    static constexpr float kOnDb = 0.0f;
    // 80 dB down is a ten-thousandth of the full amplitude, in practice silence.
    static constexpr float kOffDb = -80.0f;
    static constexpr float kIconMoveSeconds = 0.5f;

    // Optional and not owned; without it the switches still store and show their values.
    AudioMixer* audioMixer = nullptr;
    Ref<CanvasGroup> panelGroup;
    Ref<RectTransform> main;
    // Called as closing begins, while the panel may still be fading out.
    std::function<void()> CloseAction;
    Ref<GameObject> buttonMusicEnabled;
    Ref<GameObject> buttonMusicDisabled;
    Ref<GameObject> buttonSoundEnabled;
    Ref<GameObject> buttonSoundDisabled;
    Ref<GameObject> buttonVibrateEnabled;
    Ref<GameObject> buttonVibrateDisabled;
    Ref<RectTransform> iconMusicOn;
    Ref<RectTransform> iconMusicOff;
    Ref<RectTransform> iconSoundOn;
    Ref<RectTransform> iconSoundOff;
    Ref<RectTransform> iconVibrateOn;
    Ref<RectTransform> iconVibrateOff;
    // Empty until Awake has run.
    std::optional<ScreenRectSnapPoint> snapPointMain;
    // Starts far in the past so that the first press is accepted at once.
    float lastPressTime = -1000.0f;  // [s real time]
    // As long as kIconMoveSeconds, so presses are spaced by the length of an icon slide; change
    // the two together.
    float pressDelay = 0.5f;         // [s real time]

    void Awake() override;
    void Open();
    void Close();
    void ButtonMusicClicked();
    void ButtonSoundClicked();
    void ButtonVibrationClicked();
    void ButtonPrivacyPolicyClicked();

    bool GetValue(const std::string& key) const;
    void SetValue(const std::string& key, bool value);

private:
    // Holds member pointers, not references, so a single static table works for any SettingView
    // instance through this->*.
    struct Switch {
        const char* key;
        const char* mixerParam;  // null: no volume behind it
        Ref<GameObject> SettingView::*enabled;
        Ref<GameObject> SettingView::*disabled;
        Ref<RectTransform> SettingView::*on;
        Ref<RectTransform> SettingView::*off;
    };
    static const Switch kSwitches[3];
    void Press(const Switch& s);
    void ShowState(const Switch& s, bool on);
    void AnimateIcons(RectTransform* onIcon, RectTransform* offIcon, bool switchingOn);
};

}  // namespace hideout
