#pragma once
// SelectionPageView: one page of the skin shop: a grid of portrait buttons (one per skin, in
// letter order), a selection frame, and the random draw that unlocks one locked skin.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace hideout {
class Image;
class RectTransform;

class SelectionPageView : public Component {
public:
    using SelectCallback = std::function<void(bool unlockedNow, const std::string& id, int index)>;

    Ref<RectTransform> selectedImage;
    std::vector<Ref<Image>> selectionButtonImages;  // objects named with their skin id
    SelectCallback OnSelectId;
    std::string currentId;
    bool isFullUnlocked = false;
    bool isSeeker = false;
    const std::string nameHider = "ABCDEGIJKMNPQRSUX";
    const std::string nameSeeker = "FLO";

    static constexpr float kDrawInterval = 0.4f;  // [s] longest wait between two jumps
    static constexpr int kDrawJumps = 20;         // jumps after the first pick

    const std::string& Letters() const { return isSeeker ? nameSeeker : nameHider; }
    // Skin id of button `index` ("hider_A", "seeker_F").
    std::string IdAt(int index) const;

    void OnOpen();
    void OnClose();
    void SelectId(int idx);
    bool IsUnlocked(const std::string& id) const;
    void UpdateSelectButtons();
    void Unlock(Image* selectionImage, bool unlocked, int index);
    // Runs the draw with `curve` shaping the waits; `done` runs after the unlock.
    void UnlockRandom(const AnimationCurve& curve, std::function<void()> done);

    // Index of the button the draw's highlight is on, -1 when no draw runs (tests, bots).
    int DrawHighlight() const { return drawHighlight_; }

private:
    Sequence Draw(AnimationCurve curve, std::function<void()> done);
    void Highlight(int index);
    int drawHighlight_ = -1;
};

}  // namespace hideout
