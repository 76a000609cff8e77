#pragma once
// ToastMessage: the phone's short toast, and ToastView, the label that draws the current toast
// on screen for its two seconds (the desktop has no system toast of its own).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class Button;
class RectTransform;
class Text;
class World;

class ToastMessage {
public:
    static constexpr const char* kRewardedNotReady = "Rewarded video is not ready";
    // Shows `msg` as the short toast of the current world's phone services.
    static void Show(const std::string& msg);
    static void Show(World& world, const std::string& msg);
};

// Follows the phone services' toast: shows `label`'s object with the text while a toast is on
// screen and hides it after. Writes the "toast" trace line once per toast that appears.
// The toast stays clear of every visible button: it starts at its place in the layout and, when
// a button lies under it there (often the one just pressed), moves up to the first place that
// covers none; it keeps a clear place for as long as the toast is up.
class ToastView : public Component {
public:
    Ref<Text> label;
    Ref<GameObject> panel;  // shown while a toast is up (label's object when null); bottom-anchored
    float buttonClearance = 16.0f;  // [canvas units] kept between the toast and any button
    float placeStep = 20.0f;        // [canvas units] between the places tried going up

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnToast(const std::string& text);
    void Place(GameObject& target);
    bool ClearOfButtons(const RectTransform& rect) const;
    uint64_t subscription_ = 0;
    bool subscribed_ = false;
    std::string shown_;
    float homeY_ = 0.0f;
    bool homeTaken_ = false;
    bool placed_ = false;  // placed for the toast now up
    std::vector<Button*> buttons_;
};

}  // namespace hideout
