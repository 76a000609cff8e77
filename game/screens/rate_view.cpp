/*
 * Runs the rating panel from opening to the step that lets the flow go on. Open resets the score
 * to five and brings the card in, SelectStar changes the score, and Submit ends in Close, which
 * calls CloseAction. A score of 4 or 5 first marks the profile as rated and asks for the store
 * page.
 */
#include "game/screens/rate_view.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"

namespace hideout {

void RateView::Awake() { snapPointMain.emplace(main.Get(), 0.0f, 200.0f, false); }

void RateView::Open() {
    starScore = 5;
    UpdateStars();
    GetGameObject()->SetActive(true);
    // Covers a panel opened without its Awake having run; the slide below needs the stored place.
    if (!snapPointMain) snapPointMain.emplace(main.Get(), 0.0f, 200.0f, false);
    if (panelGroup) {
        // A closing fade still running would hide the panel just reopened.
        TweenManager::Of(GetWorld()).Kill(panelGroup.Get());
        panelGroup->alpha = 0.0f;
        DOFade(panelGroup.Get(), 1.0f, 0.5f);
    }
    // The other end lies 200 units higher, so the card drops into its place.
    snapPointMain->MoveToInitializedPosition(0.2f, true).SetEase(Ease::OutQuad);
    screens::TraceScreen("rate", true);
}

void RateView::SelectStar(int index) {
    starScore = index;
    UpdateStars();
}

void RateView::UpdateStars() {
    // With a score of 3, indices 0 to 2 show gold and 3 and 4 grey.
    for (int i = 0; i < 5; ++i) {
        if (i < int(imagesStarGray.size()) && imagesStarGray[size_t(i)])
            imagesStarGray[size_t(i)]->GetGameObject()->SetActive(i >= starScore);
        if (i < int(imagesStarGold.size()) && imagesStarGold[size_t(i)])
            imagesStarGold[size_t(i)]->GetGameObject()->SetActive(i < starScore);
    }
}

void RateView::Submit() {
    if (starScore >= 4) {
        if (UserData::current) UserData::current->rated = true;
        Services& services = Services::Get(GetWorld());
        const std::string url = services.Deployment().StoreUrl();
        if (url.empty())
            Log::Warning("RateView: deployment has no storePackageId; no store page to open");
        else
            services.Phone().OpenUrl(url);
    }
    Close();
}

void RateView::Close() {
    GameObject* self = GetGameObject();
    if (panelGroup)
        DOFade(panelGroup.Get(), 0.0f, 0.4f).OnComplete([self] { self->SetActive(false); });
    else
        self->SetActive(false);
    screens::TraceScreen("rate", false);
    // Runs at once, while the fade is still going on.
    if (CloseAction) CloseAction();
}

}  // namespace hideout
