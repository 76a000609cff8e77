#pragma once
// RemoteConfigStarter: on the alternative game's services object, it starts the remote
// configuration once analytics is ready (at once when it already is), as the main game's
// controller does, so the interstitial interval and the revenue threshold of the publisher's
// remote values hold here too.
#include "engine/core/component.h"
#include "game/util/one_listener.h"

namespace hideout::alt {

class RemoteConfigStarter : public Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnAnalyticsReady();

    Callback<> listener_;
};

}  // namespace hideout::alt
