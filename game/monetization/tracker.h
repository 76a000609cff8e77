#pragma once
// Tracker: static front of the TrackerController: readiness, the one-shot AnalyticsReady event,
// and forwarding of event records and user properties.
#include <cstdint>
#include <functional>

#include "game/monetization/tracker_controller.h"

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
    // One-shot: subscribers are called once when analytics becomes ready, then cleared. A
    // subscriber added after that is never called (check IsReady first).
    static uint64_t AddAnalyticsReady(std::function<void()> handler);
    static void RemoveAnalyticsReady(uint64_t token);
    static void NotifyAnalyticsReady();
    // Drops every subscriber (a new world in tests).
    static void ClearAnalyticsReady();
};

}  // namespace hideout::Analytics
