/*
 * Connects the skin pages, the coin balance, the rewarded ad and the 3D preview. The first
 * activation runs Awake, which wires the pages and then opens the shop; later openings call Open
 * directly. Whatever a page selects or unlocks arrives in OnPageSelect, which writes it to the
 * profile and spawns the model in the preview. Open remembers the selected ids and Close compares
 * them, so the game flow hears about a change once, on closing.
 */
#include "game/screens/shop_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/app_event_tracker.h"
#include "game/profile/user_data.h"
#include "game/screens/character_preview.h"
#include "game/screens/screen_common.h"
#include "game/screens/selection_page_view.h"
#include "game/screens/toast_message.h"

namespace hideout {

void ShopView::Awake() {
    created_ = true;
    // The preview camera renders into this texture and the raw image displays it, so both must
    // point at the same one.
    previewTargetTexture = RenderTexture::Create(kPreviewSize, kPreviewSize, 16);
    if (rawImage) rawImage->texture.renderTexture = previewTargetTexture;
    if (characterPreview && characterPreview->camera) characterPreview->camera->targetTexture = previewTargetTexture;
    UserData* profile = UserData::current.get();
    // The ids and callbacks are set before Open below, because opening a page looks up currentId
    // and reports it through OnSelectId.
    if (pages.size() > 0 && pages[0]) pages[0]->currentId = profile ? profile->currentHiderId : "";
    if (pages.size() > 1 && pages[1]) pages[1]->currentId = profile ? profile->currentSeekerId : "";
    for (size_t i = 0; i < pages.size() && i < 2; ++i)
        if (pages[i])
            pages[i]->OnSelectId = [this, i](bool unlockedNow, const std::string& id, int index) {
                OnPageSelect(int(i), unlockedNow, id, index);
            };
    Open();
}

void ShopView::OnDestroy() {
    // Either object may be destroyed before the shop, hence the alive checks. The camera's target
    // is cleared only while it is still this shop's texture, so a target set by someone else
    // stays.
    if (characterPreview && characterPreview->IsAlive() && characterPreview->camera &&
        characterPreview->camera->IsAlive() && characterPreview->camera->targetTexture == previewTargetTexture)
        characterPreview->camera->targetTexture.reset();
    if (rawImage && rawImage->IsAlive()) rawImage->texture.renderTexture.reset();
    previewTargetTexture.reset();
}

GameObject* ShopView::PreviewObject() const { return characterPreview ? characterPreview->GetGameObject() : nullptr; }

void ShopView::Open() {
    GetGameObject()->SetActive(true);
    screens::SetShown(PreviewObject(), true);
    if (UserData::current) {
        // Taken before any page is opened, so Close compares against the state at opening. Going
        // from one skin to another and back again reports no change.
        previousHiderId = UserData::current->currentHiderId;
        previousSeekerId = UserData::current->currentSeekerId;
    }
    UpdateTextCash();
    OnPageChange(0);
    screens::TraceScreen("shop", true);
}

void ShopView::Close() {
    screens::SetShown(PreviewObject(), false);
    GetGameObject()->SetActive(false);
    screens::TraceScreen("shop", false);
    if (!UserData::current) return;
    if (UserData::current->currentHiderId != previousHiderId && OnHiderIdChange) OnHiderIdChange();
    if (UserData::current->currentSeekerId != previousSeekerId && OnSeekerIdChange) OnSeekerIdChange();
}

void ShopView::NextPageClicked() { OnPageChange(pageIndex + 1); }
void ShopView::PrevPageClicked() { OnPageChange(pageIndex - 1); }

// Switches pages when the index is new and valid, logs an index out of range, and does nothing but
// refresh the arrows for the current page. pageIndex starts at -1, so the first Open really enters
// page 0; opening again on page 0 does not run its OnOpen a second time.
void ShopView::OnPageChange(int newPageIndex) {
    const int count = int(pages.size());
    if (newPageIndex != pageIndex && newPageIndex >= 0 && newPageIndex < count) {
        if (pageIndex >= 0 && pageIndex < count && pages[size_t(pageIndex)]) {
            pages[size_t(pageIndex)]->GetGameObject()->SetActive(false);
            pages[size_t(pageIndex)]->OnClose();
            // Names the page being entered, not the one left: leaving page 0 leads to the seekers.
            // On the first opening no page is left and the label keeps its text.
            if (namePage) namePage->text = pageIndex == 0 ? "SEEKER" : "HIDER";
        }
        pageIndex = newPageIndex;
        SelectionPageView* page = pages[size_t(pageIndex)].Get();
        if (page) {
            page->GetGameObject()->SetActive(true);
            page->OnOpen();
            // Has to follow OnOpen, which recomputes isFullUnlocked.
            screens::SetShown(unlockButtons, !page->isFullUnlocked);
        }
        if (selectionDotRect && pageIndex < int(dotImages.size()) && dotImages[size_t(pageIndex)])
            selectionDotRect->anchoredPosition = dotImages[size_t(pageIndex)]->GetRectTransform()->anchoredPosition;
    } else if (newPageIndex != pageIndex) {
        Log::Warning("ShopView: no page " + std::to_string(newPageIndex));
    }
    screens::SetShown(buttonPrevPage, newPageIndex != 0);
    screens::SetShown(buttonNextPage, pageIndex != count - 1);
}

// Shows 0 when no profile is loaded, and passes the same number to listeners.
void ShopView::UpdateTextCash() {
    const int coin = UserData::current ? UserData::current->coin : 0;
    if (textCash) textCash->text = std::to_string(coin);
    if (OnCashUpdated) OnCashUpdated(coin);
}

void ShopView::ButtonUnlockByCashClicked() {
    UserData* profile = UserData::current.get();
    if (!profile || profile->coin < kUnlockPrice) return;
    // Checked before paying, so no coins are taken when there is no page to draw on.
    if (pageIndex < 0 || pageIndex >= int(pages.size()) || !pages[size_t(pageIndex)]) return;
    // The price is paid before the draw starts: 250 coins become 150 at once, while 99 would have
    // been refused above.
    profile->coin -= kUnlockPrice;
    UpdateTextCash();
    // Covers the shop while the draw runs over several seconds; the draw's done callback removes
    // it.
    screens::SetShown(blocker, true);
    GameObject* b = blocker.Get();
    pages[size_t(pageIndex)]->UnlockRandom(unlockRandomTimeCurve, [b] { screens::SetShown(b, false); });
}

void ShopView::ButtonUnlockByAdsClicked() {
    // Shared by a missing ad manager and a failed ad. It captures the world instead of the view,
    // so the toast does not depend on the shop still existing.
    auto failed = [world = &GetWorld()] {
        AppEventTracker::PushRewardedAdEvent("+100", false);
        ToastMessage::Show(*world, ToastMessage::kRewardedNotReady);
    };
    if (!AdManager::IsInstanceExisting()) {
        failed();
        return;
    }
    // The shop can be gone by the time the ad ends. The coins go to the profile either way, and
    // the label is updated only if the view still exists.
    Ref<ShopView> self(this);
    AdManager::Instance()->ShowRewardedAd(
        [self] {
            if (UserData::current) UserData::current->coin += kAdReward;
            if (ShopView* v = self.Get()) v->UpdateTextCash();
            AppEventTracker::PushRewardedAdEvent("+100", true);
        },
        failed);
}

// Runs for taps, for a page being opened and for a finished draw; unlockedNow is true just for the
// draw. The page index comes from the wiring in Awake, so it is 0 or 1 and its view exists.
void ShopView::OnPageSelect(int page, bool unlockedNow, const std::string& id, int index) {
    SelectionPageView* view = pages[size_t(page)].Get();
    view->currentId = id;
    if (UserData* profile = UserData::current.get()) {
        (page == 0 ? profile->currentHiderId : profile->currentSeekerId) = id;
        if (unlockedNow) {
            auto& ids = profile->unlockCharacterIds;
            // Adds the id at most once, keeping the owned list free of duplicates.
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    }
    // Relies on the draw setting isFullUnlocked before it reports the last skin.
    if (unlockedNow && view->isFullUnlocked) screens::SetShown(unlockButtons, false);
    if (characterPreview) characterPreview->SpawnCharacter(id, index);
}

}  // namespace hideout
