#pragma once
// ToastMessage: the phone's short toast, and ToastView, the label that draws the current toast
// on screen for its two seconds (the desktop has no system toast of its own).
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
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
class ToastView : public Component {
public:
    Ref<Text> label;
    Ref<GameObject> panel;  // shown while a toast is up (label's object when null)

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnToast(const std::string& text);
    uint64_t subscription_ = 0;
    bool subscribed_ = false;
    std::string shown_;
};

}  // namespace hideout
