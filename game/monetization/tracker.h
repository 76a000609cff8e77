#pragma once
// Tracker: static front of the TrackerController: readiness, the one-shot AnalyticsReady event,
// and forwarding of event records and user properties.
#include "game/monetization/tracker_controller.h"
#include "game/util/one_listener.h"

namespace hideout::Analytics {

class Tracker {
public:
    static bool IsReady();
    template <class Record>
    static void LogEvent(const Record& record) {
        if (auto* c = TrackerController::Instance()) c->LogEvent(record);
    }
    template <class Record>
    static void SetUserProperties(const Record& record) {
        if (auto* c = TrackerController::Instance()) c->SetUserProperties(record);
    }
    // One-shot: listeners are called once when analytics becomes ready, then cleared. A listener
    // added after that is never called (check IsReady first). Add returns the listener, the
    // identity Remove takes.
    static Callback<> AddAnalyticsReady(Callback<> handler);
    static void RemoveAnalyticsReady(const Callback<>& handler);
    static void NotifyAnalyticsReady();
    // Drops every listener (a new world in tests).
    static void ClearAnalyticsReady();
};

}  // namespace hideout::Analytics
