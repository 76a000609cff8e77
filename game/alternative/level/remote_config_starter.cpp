/*
 * Starts the remote configuration straight away if the tracker is ready, and otherwise from a
 * listener that is kept until it fires or the component is destroyed.
 */
#include "game/alternative/level/remote_config_starter.h"

#include "game/monetization/remote_config_control.h"
#include "game/monetization/tracker.h"

namespace hideout::alt {

void RemoteConfigStarter::Start() {
    if (Analytics::Tracker::IsReady()) {
        OnAnalyticsReady();
        return;
    }
    // The callback holds a Ref and checks it, so a call after the component is gone does nothing.
    Ref<RemoteConfigStarter> self(this);
    listener_ = Analytics::Tracker::AddAnalyticsReady(Callback<>([self] {
        if (RemoteConfigStarter* s = self.Get()) s->OnAnalyticsReady();
    }));
}

void RemoteConfigStarter::OnAnalyticsReady() {
    listener_ = {};
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance()) remote->InitializeRemoteConfig();
}

void RemoteConfigStarter::OnDestroy() {
    if (listener_) Analytics::Tracker::RemoveAnalyticsReady(listener_);
    listener_ = {};
}

}  // namespace hideout::alt
