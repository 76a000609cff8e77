#pragma once
// LocalAttribution: appends to attribution.jsonl in the data directory:
//   {"t", "kind": "event", "token"[, "revenue", "currency"]}
//   {"t", "kind": "ad_revenue", "source", "revenue", "currency", "network", "unit", "placement"}
// An event with an empty token (no deployment setting) is logged and not recorded.
#include "engine/services/attribution_service.h"
#include "engine/services/json_lines_file.h"

namespace hideout {

class ServiceTimers;

class LocalAttribution final : public AttributionService {
public:
    LocalAttribution(ServiceTimers& timers, std::string path);
    void TrackEvent(const std::string& token, std::optional<double> revenue = std::nullopt,
                    const std::string& currency = "USD") override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;
    const std::string& Path() const { return file_.Path(); }

private:
    ServiceTimers& timers_;
    JsonLinesFile file_;
};

}  // namespace hideout
