#pragma once
// RateView: the rating panel offered after some levels: five stars and a submit button that
// sends players who give four or five stars to the game's store page.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/screens/screen_rect_snap_point.h"

namespace hideout {
class CanvasGroup;
class Image;
class RectTransform;

class RateView : public Component {
public:
    Ref<CanvasGroup> panelGroup;
    Ref<RectTransform> main;
    std::function<void()> CloseAction;       // set by the flow: go on to the next level
    std::vector<Ref<Image>> imagesStarGray;  // star 1 to 5
    std::vector<Ref<Image>> imagesStarGold;
    int starScore = 5;
    std::optional<ScreenRectSnapPoint> snapPointMain;

    void Awake() override;
    void Open();
    void SelectStar(int index);
    void UpdateStars();
    void Submit();
    void Close();
};

}  // namespace hideout
