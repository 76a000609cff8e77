#pragma once
// TempData: stored scratch data of the profile (days on which a once-a-day event was logged).
#include <vector>

namespace hideout {

struct TempData {
    std::vector<int> eventLoggedDayActive;
    bool operator==(const TempData&) const = default;
};

}  // namespace hideout
