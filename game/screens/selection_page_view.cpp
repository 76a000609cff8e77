/*
 * Runs one grid page of skins: it paints owned and locked portraits, moves the selection frame,
 * and plays the random draw. Ownership is read from the user profile, but this code never writes
 * it: a selection or an unlock goes out through OnSelectId, and the receiver is expected to store
 * the id and set currentId. Buttons are tied to skins twice, by index into Letters() and by their
 * object's name, so grid order and names have to agree with IdAt.
 */
#include "game/screens/selection_page_view.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/profile/user_data.h"
#include "game/screens/skin_portraits.h"

namespace hideout {

// Gives an empty string for an index outside the page's letters. Index 5 on the hider page is the
// letter G, since F belongs to the seekers, so the id is "hider_G".
std::string SelectionPageView::IdAt(int index) const {
    const std::string& letters = Letters();
    if (index < 0 || index >= int(letters.size())) return {};
    return std::string(isSeeker ? "seeker_" : "hider_") + letters[size_t(index)];
}

void SelectionPageView::OnOpen() {
    for (size_t i = 0; i < selectionButtonImages.size(); ++i) {
        Image* img = selectionButtonImages[i].Get();
        if (!img || img->GetGameObject()->name != currentId) continue;
        if (selectedImage) selectedImage->anchoredPosition = img->GetRectTransform()->anchoredPosition;
        // Reported with unlockedNow false although nothing was tapped, so that the receiver can
        // show the current skin when the page opens.
        if (OnSelectId) OnSelectId(false, currentId, int(i));
        break;
    }
    // Also refreshes isFullUnlocked, which the shop reads right after this call.
    UpdateSelectButtons();
}

void SelectionPageView::OnClose() {}

// A tap on the current skin puts the frame back on it but sends no callback.
void SelectionPageView::SelectId(int idx) {
    if (idx < 0 || idx >= int(selectionButtonImages.size()) || !selectionButtonImages[size_t(idx)]) return;
    Image* img = selectionButtonImages[size_t(idx)].Get();
    if (selectedImage) selectedImage->anchoredPosition = img->GetRectTransform()->anchoredPosition;
    const std::string id = img->GetGameObject()->name;
    if (id != currentId && OnSelectId) OnSelectId(false, id, idx);
}

// Without a loaded profile each skin counts as locked.
bool SelectionPageView::IsUnlocked(const std::string& id) const {
    if (!UserData::current) return false;
    const auto& ids = UserData::current->unlockCharacterIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void SelectionPageView::UpdateSelectButtons() {
    // Starts true and is cleared by the first skin not owned, so empty button slots do not count
    // as locked.
    isFullUnlocked = true;
    for (size_t i = 0; i < selectionButtonImages.size(); ++i) {
        Image* img = selectionButtonImages[i].Get();
        if (!img) continue;
        const bool owned = IsUnlocked(img->GetGameObject()->name);
        if (!owned) isFullUnlocked = false;
        Unlock(img, owned, int(i));
    }
}

void SelectionPageView::Unlock(Image* selectionImage, bool unlocked, int index) {
    if (!selectionImage) return;
    const std::string& letters = Letters();
    if (index >= 0 && index < int(letters.size())) {
        const char c = letters[size_t(index)];
        const std::string path = isSeeker ? std::string("AvatarSeeker/") + c + "_Character_Seeker_" + c + "(Clone)"
                                          : std::string("AvatarHider/") + c + "_Character_Hider_" + c + "(Clone)";
        bool placeholder = false;
        // Called on each refresh; the portrait cache keeps this from reading the file again.
        selectionImage->sprite = SkinPortraits::Load(GetWorld(), path, IdAt(index), &placeholder);
        // A placeholder disc carries the skin's letter on a child label.
        if (Transform* letter = selectionImage->GetTransform().Find("Letter"))
            letter->GetGameObject()->SetActive(placeholder);
    }
    selectionImage->color.a = (unlocked ? 255.0f : 50.0f) / 255.0f;
    // A locked portrait is dimmed to 50/255, about 20% alpha, and takes no pointer hits, which is
    // what keeps it from being tapped: SelectId itself does not check ownership.
    selectionImage->raycastTarget = unlocked;
}

void SelectionPageView::Highlight(int index) {
    drawHighlight_ = index;
    if (selectedImage && index >= 0 && index < int(selectionButtonImages.size()) &&
        selectionButtonImages[size_t(index)])
        selectedImage->anchoredPosition = selectionButtonImages[size_t(index)]->GetRectTransform()->anchoredPosition;
}

void SelectionPageView::UnlockRandom(const AnimationCurve& curve, std::function<void()> done) {
    StartSequence(Draw(curve, std::move(done)));
}

// Takes the curve and callback by value because the coroutine keeps running after UnlockRandom has
// returned, when references to the caller's arguments could dangle.
Sequence SelectionPageView::Draw(AnimationCurve curve, std::function<void()> done) {
    std::vector<int> locks;
    for (size_t i = 0; i < selectionButtonImages.size(); ++i)
        if (selectionButtonImages[i] && !IsUnlocked(selectionButtonImages[i]->GetGameObject()->name))
            locks.push_back(int(i));
    if (locks.empty()) {
        Log::Warning("SelectionPageView: draw on a page without locked skins");
        if (done) done();
        co_return;
    }
    int picked = locks[0];
    if (locks.size() == 1) {
        Highlight(picked);
        co_await Wait(kDrawInterval);
    } else {
        Random& random = GetWorld().random;
        const int n = int(locks.size());
        int previous = -1;
        co_await Wait(kDrawInterval * curve.Evaluate(0.0f));
        // Picks 1 to 20 wait along the curve and pick 21 is the result, held for one full
        // interval. With a straight curve from 0 to 1 the waits grow from 0.02 s to 0.4 s, about
        // 4.6 s in all.
        for (int c = 1;; ++c) {
            int p = random.Range(0, n);
            // A repeat moves on to the next locked skin so the frame visibly jumps each time. With
            // three locked skins, drawing 1 after 1 gives 2.
            if (p == previous) p = (p + 1) % n;
            previous = p;
            picked = locks[size_t(p)];
            Highlight(picked);
            if (c <= kDrawJumps) {
                co_await Wait(kDrawInterval * curve.Evaluate(float(c) / float(kDrawJumps)));
            } else {
                co_await Wait(kDrawInterval);
                break;
            }
        }
    }
    drawHighlight_ = -1;
    Unlock(selectionButtonImages[size_t(picked)].Get(), true, picked);
    // Must be set before OnSelectId, whose receiver uses it to hide the unlock buttons after the
    // last skin.
    if (locks.size() == 1) isFullUnlocked = true;
    if (OnSelectId) OnSelectId(true, selectionButtonImages[size_t(picked)]->GetGameObject()->name, picked);
    if (done) done();
}

}  // namespace hideout
