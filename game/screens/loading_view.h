#pragma once
// LoadingView: the start-up loading screen: a bar that fills in three eased steps of slightly
// random length, then closes and hands over to the game flow. The banner is hidden meanwhile.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace hideout {
class Image;

class LoadingView : public Component {
public:
    Ref<Image> imageFilled;
    std::function<void()> OnClose;  // set by the flow: loading has finished

    void Open();
    void Close();

private:
    Sequence Loading();
    bool tweenCompleted_ = false;
};

}  // namespace hideout
