/*
 * Turns each tracked event or ad revenue report into one JSON object and appends it to the file
 * straight away, with no delay or simulated faults. Members are written in the order they are
 * assigned, since the JSON type keeps insertion order.
 */
#include "engine/services/local_attribution.h"

#include "engine/core/log.h"
#include "engine/services/service_timers.h"

namespace hideout {

LocalAttribution::LocalAttribution(ServiceTimers& timers, std::string path) : timers_(timers), file_(std::move(path)) {}

void LocalAttribution::TrackEvent(const std::string& token, std::optional<double> revenue,
                                  const std::string& currency) {
    if (token.empty()) {
        Log::Warning("attribution: event without a token (deployment setting missing); not sent");
        return;
    }
    nlohmann::ordered_json r;
    r["t"] = timers_.Now();
    r["kind"] = "event";
    r["token"] = token;
    // Currency goes in only beside a revenue; a revenue of 0.0 still counts as given and is
    // written.
    if (revenue) {
        r["revenue"] = *revenue;
        r["currency"] = currency;
    }
    file_.Append(r);
}

void LocalAttribution::TrackAdRevenue(const AdRevenueRecord& rec) {
    nlohmann::ordered_json r;
    r["t"] = timers_.Now();
    r["kind"] = "ad_revenue";
    r["source"] = rec.source;
    r["revenue"] = rec.revenue;
    r["currency"] = rec.currency;
    r["network"] = rec.network;
    r["unit"] = rec.unit;
    r["placement"] = rec.placement;
    file_.Append(r);
}

}  // namespace hideout
