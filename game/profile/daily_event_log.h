#pragma once
// DailyEventLog: the part of the profile that remembers on which days of play (the profile's
// dayActive) a once-a-day event was already logged, so it is logged once a day across runs.
// Stored with the profile under "tempData".
#include <vector>

namespace hideout {

struct DailyEventLog {
    std::vector<int> eventLoggedDayActive;
    bool operator==(const DailyEventLog&) const = default;
};

}  // namespace hideout
