#include "game/monetization/tracker.h"

namespace hideout::Analytics {

namespace {
OneListener<>& ReadyListeners() {
    static OneListener<> listeners;
    return listeners;
}
}  // namespace

bool Tracker::IsReady() {
    TrackerController* c = TrackerController::Instance();
    return c && c->analyticsIsReady;
}

Callback<> Tracker::AddAnalyticsReady(Callback<> handler) { return ReadyListeners().Add(std::move(handler)); }

void Tracker::RemoveAnalyticsReady(const Callback<>& handler) { ReadyListeners().Remove(handler); }

void Tracker::NotifyAnalyticsReady() {
    // Cleared before the listeners run, so one that adds itself again waits for a next time.
    OneListener<> fired = ReadyListeners();
    ReadyListeners().RemoveAll();
    fired.Invoke();
}

void Tracker::ClearAnalyticsReady() { ReadyListeners().RemoveAll(); }

}  // namespace hideout::Analytics
