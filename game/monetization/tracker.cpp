#include "game/monetization/tracker.h"

#include "engine/core/event.h"

namespace hideout::Analytics {

namespace {
Event<>& ReadyEvent() {
    static Event<> e;
    return e;
}
}  // namespace

bool Tracker::IsReady() {
    TrackerController* c = TrackerController::Instance();
    return c && c->analyticsIsReady;
}

uint64_t Tracker::AddAnalyticsReady(std::function<void()> handler) {
    return ReadyEvent().Subscribe(std::move(handler));
}

void Tracker::RemoveAnalyticsReady(uint64_t token) { ReadyEvent().Unsubscribe(token); }

void Tracker::NotifyAnalyticsReady() {
    // Cleared before the handlers run, so one that subscribes again waits for a next time.
    Event<> fired = std::move(ReadyEvent());
    ReadyEvent().Clear();
    fired.Raise();
}

void Tracker::ClearAnalyticsReady() { ReadyEvent().Clear(); }

}  // namespace hideout::Analytics
