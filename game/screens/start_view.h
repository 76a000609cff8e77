#pragma once
// StartView: the start screen between level plays: level number, coin balance (with a count-up
// after a reward), and the controls hidden during play, among them one booster offer drawn at
// random on every opening.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class GameObject;
class ShopView;
class Text;

class StartView : public Component {
public:
    Ref<Text> textLevel;
    Ref<Text> textCoin;
    Ref<GameObject> inactiveOnPlayGame;
    std::vector<Ref<GameObject>> boosterButtons;  // three
    Ref<ShopView> shopView;

    static constexpr float kCoinCountSeconds = 1.0f;

    void Awake() override;
    void SetLevel(int level);
    void SetCoin(int coin);
    // Counts the shown balance up (or down) to the profile's balance over a second, then hides
    // `coinEffect`.
    void SetCoinAnimated(GameObject* coinEffect);
    void Open();
    void Close();
};

}  // namespace hideout
