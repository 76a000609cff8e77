#pragma once
// TrackerController: starts the analytics service, knows when it is ready, and turns event
// records (event_records.h) into analytics events. One per game; kept across scene loads.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout::Analytics {

class TrackerController final : public Component {
public:
    // The registered instance, else the first one found in the scene, else null.
    static TrackerController* Instance();

    bool analyticsIsReady = false;
    static constexpr std::string_view kNone = "NONE";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sends `record` when ready: event name = its first member, then one string parameter per
    // further member that is neither empty nor "NONE", in member order.
    template <class Record>
    void LogEvent(const Record& record) {
        if (!analyticsIsReady) return;
        parameterName.clear();
        parameterValue.clear();
        record.VisitMembers([this](std::string_view name, std::string_view value) { Collect(name, value); });
        SendCollected();
    }
    // When ready: user property named by the record's first member's text, value its second.
    template <class Record>
    void SetUserProperties(const Record& record) {
        if (!analyticsIsReady) return;
        parameterName.clear();
        parameterValue.clear();
        record.VisitMembers([this](std::string_view name, std::string_view value) {
            parameterName.emplace_back(name);
            parameterValue.emplace_back(value);
        });
        SendUserProperty();
    }

private:
    void Collect(std::string_view name, std::string_view value);
    void SendCollected();
    void SendUserProperty();

    static Ref<TrackerController> instance_;
    std::vector<std::string> parameterName;  // reused for every event
    std::vector<std::string> parameterValue;
    bool duplicate_ = false;
};

}  // namespace hideout::Analytics
