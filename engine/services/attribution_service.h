#pragma once
// AttributionService: install attribution events (by token) and advertisement revenue records.
// LocalAttribution records them as JSON lines in the data directory.
#include <optional>
#include <string>

namespace hideout {

struct AdRevenueRecord {
    std::string source;    // e.g. "applovin_max_sdk"
    double revenue = 0.0;  // [currency units]
    std::string currency = "USD";
    std::string network;
    std::string unit;
    std::string placement;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // An event by its token; revenue and currency are sent only when `revenue` is set.
    virtual void TrackEvent(const std::string& token, std::optional<double> revenue = std::nullopt,
                            const std::string& currency = "USD") = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace hideout
