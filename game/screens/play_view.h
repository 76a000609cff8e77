#pragma once
// PlayView: the display over a level play: remaining time (text and bar), the start countdown,
// one icon per hider that lights up when that hider is caught, an arrow at the screen edge
// pointing at the seeker while it is off screen, and a mark over the seeker while it listens.
// It decides nothing: the game flow calls its operations; its own frame step only places the
// pointer and the hearing mark.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/game_mode.h"

namespace hideout {
class AudioSource;
class Camera;
class GameObject;
class Image;
class Joystick;
class RectTransform;
class Seeker;
class Text;

class PlayView : public Component {
public:
    // --- Set by the layout ---
    Ref<AudioSource> audioSource10s;
    Ref<AudioSource> audioSourceCountdown;  // one tick per number, a higher one at zero
    Ref<RectTransform> seekerPointerRect;
    Ref<RectTransform> seekerHearRect;
    Ref<Camera> cameraGameplay;
    Ref<Text> textTime;
    Ref<Text> textCountdown;  // its parent object is the countdown container
    Ref<GameObject> topObject;
    Ref<Image> imageTimeProgress;
    Ref<Joystick> joystick;
    std::vector<Ref<Image>> imagesCount;  // each in a container whose second child is the extra-slot marker
    // [canvas units] strip along the bottom edge the pointer and the hearing mark keep out of:
    // the banner covers it.
    float pointerBottomInset = 0.0f;

    // --- Run time ---
    Ref<Seeker> seeker;  // set by the flow before each level play; empty once the seeker is gone
    bool seekerVisiblePrevious = false;
    vec2 canvasSize{0.0f};
    float aspectRatio = 1.0f;
    bool isSeekerHearing = false;
    float duration = 0.0f;
    bool isPlaying = false;
    GameMode currentMode = GameMode::Hide;
    int timeInSecond = 0;  // never reset between level plays
    Color colorCountDefault{1.0f};

    static constexpr float kHearMarkHeight = 3.5f;  // [units] above the seeker's origin

    void OnGameStart(GameMode mode, float dur);
    void SetMinCaught(int count);
    void OnStartCountdown();
    void SetCountdownTime(int second, bool anim);
    void OnFinishCountdown();
    void SetTime(float time);
    void SetCount(int count, bool flag);
    void OnGameEnd();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    GameObject* CountdownContainer() const;
    void UpdateHearMark();
    void UpdatePointer();
};

}  // namespace hideout
