#pragma once
// StartView: the start screen between level plays: level number, coin balance (with a count-up
// after a reward), and the controls hidden during play, among them one booster offer drawn at
// random on every opening.
#include <vector>

#include "engine/core/component.h"

namespace hideout {
class GameObject;
class ShopView;
class Text;

class StartView : public Component {
public:
    Text* textLevel = nullptr;
    Text* textCoin = nullptr;
    GameObject* inactiveOnPlayGame = nullptr;
    std::vector<GameObject*> boosterButtons;  // three
    ShopView* shopView = nullptr;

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
