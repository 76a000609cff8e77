/*
 * Shows a level play from calls the flow makes and, while one runs, places two marks each frame
 * from the seeker's position as the gameplay camera sees it. Awake hides the marks and keeps the
 * icons' resting colour. OnGameStart stores the duration and mode that SetTime and SetCount read,
 * so it has to come before them. Update does its work only between OnGameStart and OnGameEnd, and
 * first refreshes the canvas size both marks are laid out in.
 */
#include "game/screens/play_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/characters/seeker.h"
#include "game/screens/screen_common.h"

namespace hideout {
namespace {
const Color kWhite{1, 1, 1, 1};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
}  // namespace

void PlayView::Awake() {
    screens::SetShown(seekerPointerRect ? seekerPointerRect->GetGameObject() : nullptr, false);
    screens::SetShown(seekerHearRect ? seekerHearRect->GetGameObject() : nullptr, false);
    const Screen& s = GetWorld().screen;
    aspectRatio = s.height > 0 ? float(s.width) / float(s.height) : 1.0f;
    // The first icon's colour stands for all of them: SetCount writes it back to every icon on a
    // reset.
    if (!imagesCount.empty() && imagesCount[0]) colorCountDefault = imagesCount[0]->color;
}

void PlayView::Start() {
    if (auto* rt = GetGameObject()->GetComponent<RectTransform>()) canvasSize = rt->Size();
}

GameObject* PlayView::CountdownContainer() const {
    if (!textCountdown) return nullptr;
    Transform* parent = textCountdown->GetTransform().Parent();
    return parent ? parent->GetGameObject() : nullptr;
}

void PlayView::OnGameStart(GameMode mode, float dur) {
    if (imageTimeProgress) imageTimeProgress->color = kWhite;
    if (textTime) textTime->color = kWhite;
    duration = dur;
    currentMode = mode;
    isPlaying = true;
    screens::TraceScreen("play", true);
}

void PlayView::SetMinCaught(int count) {
    for (size_t i = 0; i < imagesCount.size(); ++i) {
        if (!imagesCount[i]) continue;
        Transform* container = imagesCount[i]->GetTransform().Parent();
        if (!container || container->ChildCount() < 2) continue;
        // With six icons and a count of 4, the markers of indices 4 and 5 show and those of 0 to 3
        // are hidden.
        container->Child(1)->GetGameObject()->SetActive(int(i) >= count);
    }
}

void PlayView::OnStartCountdown() { screens::SetShown(CountdownContainer(), true); }

void PlayView::SetCountdownTime(int second, bool anim) {
    if (AudioSource* tick = audioSourceCountdown.Get(); tick && tick->clip) {
        tick->pitch = second == 0 ? 1.5f : 1.0f;  // a fifth up: go
        tick->Play();
    }
    if (!textCountdown) return;
    textCountdown->text = std::to_string(second);
    if (!anim) return;
    auto* rt = textCountdown->GetRectTransform();
    if (!rt) return;
    // The digit starts half as large again and shrinks to normal size, so every animated number
    // pops.
    rt->GetTransform().SetLocalScale(vec3(1.5f, 1.5f, 1.0f));
    DOScale(rt, 1.0f, 0.35f).SetEase(Ease::OutQuad);
}

void PlayView::OnFinishCountdown() {
    screens::SetShown(topObject, true);
    screens::SetShown(CountdownContainer(), false);
}

void PlayView::SetTime(float time) {
    // Without a duration the bar stays empty instead of dividing by zero.
    if (imageTimeProgress) imageTimeProgress->fillAmount = duration > 0.0f ? time / duration : 0.0f;
    const int t = int(time);  // toward zero
    // The bar moves at every call, the text and the alarm only when the whole second changes: 45.9
    // and 45.1 both count as 45.
    if (t == timeInSecond) return;
    if (textTime) textTime->text = screens::FormatClock(t);
    // True once on the way down: 10 to 9 passes, 9 to 8 does not, as timeInSecond is 9 by then. A
    // play starting at 60 lifts timeInSecond above 9 again, which rearms the warning.
    if (t < 10 && timeInSecond > 9) {
        // The last ten seconds: one warning and the alarm colour.
        if (audioSource10s && audioSource10s->clip) audioSource10s->Play();
        const Color c = currentMode == GameMode::Seek ? kRed : kGreen;
        if (imageTimeProgress) imageTimeProgress->color = c;
        if (textTime) textTime->color = c;
    }
    timeInSecond = t;
}

void PlayView::SetCount(int count, bool flag) {
    if (count == 0) {
        for (const Ref<Image>& icon : imagesCount)
            if (icon) icon->color = colorCountDefault;
        return;
    }
    // Counts start at one: a count of 3 colours the icon at index 2 and leaves the others as they
    // are. Numbers beyond the icons are ignored.
    const int i = count - 1;
    if (i < 0 || i >= int(imagesCount.size()) || !imagesCount[size_t(i)]) return;
    imagesCount[size_t(i)]->color = flag ? (currentMode == GameMode::Seek ? kGreen : kYellow) : colorCountDefault;
}

void PlayView::OnGameEnd() {
    isPlaying = false;
    screens::SetShown(CountdownContainer(), false);
    screens::SetShown(topObject, false);
    screens::SetShown(seekerPointerRect ? seekerPointerRect->GetGameObject() : nullptr, false);
    screens::SetShown(seekerHearRect ? seekerHearRect->GetGameObject() : nullptr, false);
    // A play that ends inside the last ten seconds would otherwise leave the warning sounding over
    // the next screen.
    if (audioSource10s && audioSource10s->IsPlaying()) audioSource10s->Stop();
    screens::TraceScreen("play", false);
}

void PlayView::Update() {
    if (!isPlaying || !seeker || !cameraGameplay) return;
    // The window may have been resized (or turned) since the last frame.
    if (auto* rt = GetGameObject()->GetComponent<RectTransform>()) canvasSize = rt->Size();
    const Screen& s = GetWorld().screen;
    if (s.height > 0) aspectRatio = float(s.width) / float(s.height);
    UpdateHearMark();
    UpdatePointer();
}

void PlayView::UpdateHearMark() {
    if (!seekerHearRect) return;
    GameObject* mark = seekerHearRect->GetGameObject();
    if (seeker->state == Seeker::State::Hear) {
        if (!mark->ActiveSelf()) {
            mark->SetActive(true);
            isSeekerHearing = true;
        }
        // The local position serves as the world position here, which holds as long as the
        // seeker's parent has no offset, turn or scale of its own.
        const vec3 p = seeker->GetTransform().LocalPosition() + vec3(0, kHearMarkHeight, 0);
        const vec3 v = cameraGameplay->WorldToViewportPoint(p);
        // Over a seeker near the top edge the mark would be cut off: it stays whole on screen
        // (and above the banner's strip), as near the seeker as that allows.
        const vec2 half = seekerHearRect->Size() * 0.5f;
        // Positions count from the canvas centre, and half the mark is kept inside each edge: on a
        // canvas 1080 wide, a mark of 110 may go from x -485 to 485.
        const vec2 lo(half.x - 0.5f * canvasSize.x, pointerBottomInset + half.y - 0.5f * canvasSize.y);
        const vec2 hi(0.5f * canvasSize.x - half.x, 0.5f * canvasSize.y - half.y);
        const vec2 at((v.x - 0.5f) * canvasSize.x, (v.y - 0.5f) * canvasSize.y);
        // The inner max keeps the upper limit from falling below the lower one on a canvas too
        // small for the mark, since clamp needs an ordered range.
        seekerHearRect->anchoredPosition = glm::clamp(at, lo, glm::max(lo, hi));
    } else if (mark->ActiveSelf()) {
        mark->SetActive(false);
        isSeekerHearing = false;
    }
}

void PlayView::UpdatePointer() {
    if (!seekerPointerRect) return;
    const vec3 v = cameraGameplay->WorldToViewportPoint(seeker->GetTransform().LocalPosition());
    // The margin of a tenth of the screen on every side keeps the arrow away while the seeker is
    // barely past the edge.
    if (v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f) {
        if (!seekerVisiblePrevious) {
            seekerVisiblePrevious = true;
            seekerPointerRect->GetGameObject()->SetActive(false);
        }
        return;
    }
    if (seekerVisiblePrevious) {
        seekerVisiblePrevious = false;
        seekerPointerRect->GetGameObject()->SetActive(true);
    }
    const vec2 d{v.x - 0.5f, v.y - 0.5f};
    const vec2 p{d.x * canvasSize.x, d.y * canvasSize.y};
    const float angle = std::atan2(p.y, p.x);
    float scale = 2.0f / (1.0f + 3.0f * glm::length(d));
    scale = glm::clamp(scale, 0.75f, 1.0f);
    vec2 pos;
    // Finds which edge the line from the centre to the seeker crosses, then scales p onto it. On a
    // 1080 by 1920 canvas (aspect 0.5625), p (1080, 480) has ratio 2.25 and lands on the side edge
    // at (540, 240); p (216, 1920) has 0.1125 and lands on the top edge at (108, 960).
    if (p.y != 0.0f && std::abs(p.x / p.y) > aspectRatio)
        pos = p * (canvasSize.x / std::abs(2.0f * p.x));
    else if (p.y != 0.0f)
        pos = p * (canvasSize.y / std::abs(2.0f * p.y));
    else
        pos = p * (canvasSize.x / std::abs(2.0f * p.x));  // straight left or right
    // Under the banner the pointer would not be seen.
    pos.y = std::max(pos.y, pointerBottomInset - 0.5f * canvasSize.y);
    seekerPointerRect->anchoredPosition = pos;
    seekerPointerRect->GetTransform().SetLocalScale(vec3(scale, scale, 1.0f));
    // Radians to degrees; the arrow's picture points along +x, where the angle is zero, so no
    // offset is added.
    seekerPointerRect->GetTransform().SetLocalEulerAngles(vec3(0, 0, angle * 57.29578f));
}

}  // namespace hideout
