#pragma once
// ShopView: the skin shop with a hider page and a seeker page. Owned skins are selected with a
// tap; 100 coins start a draw that unlocks a random locked skin of the page; a rewarded
// advertisement gives 100 coins. A live 3D preview shows the selected skin. Closing tells the
// game flow when the selected hider or seeker skin changed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class CharacterPreview;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class RenderTexture;
class SelectionPageView;
class Text;

class ShopView : public Component {
public:
    static constexpr int kUnlockPrice = 100;
    static constexpr int kAdReward = 100;
    static constexpr int kPreviewSize = 256;

    Ref<CharacterPreview> characterPreview;
    Ref<Text> textCash;
    Ref<RawImage> rawImage;
    Ref<GameObject> blocker;
    Ref<Text> namePage;
    Ref<GameObject> buttonNextPage;
    Ref<GameObject> buttonPrevPage;
    Ref<GameObject> unlockButtons;
    std::function<void(int)> OnCashUpdated;
    AnimationCurve unlockRandomTimeCurve = AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<Ref<SelectionPageView>> pages;  // 0: hiders, 1: seekers
    std::vector<Ref<Image>> dotImages;
    Ref<RectTransform> selectionDotRect;
    int pageIndex = -1;
    std::shared_ptr<RenderTexture> previewTargetTexture;
    std::string previousHiderId;
    std::string previousSeekerId;
    std::function<void()> OnHiderIdChange;
    std::function<void()> OnSeekerIdChange;

    void Awake() override;
    void OnDestroy() override;
    // Whether the shop has run its creation (it opens itself then, on its first activation).
    bool IsCreated() const { return created_; }

    void Open();
    void Close();
    void NextPageClicked();
    void PrevPageClicked();
    void OnPageChange(int newPageIndex);
    void UpdateTextCash();
    void ButtonUnlockByCashClicked();
    void ButtonUnlockByAdsClicked();

private:
    void OnPageSelect(int page, bool unlockedNow, const std::string& id, int index);
    GameObject* PreviewObject() const;
    bool created_ = false;
};

}  // namespace hideout
