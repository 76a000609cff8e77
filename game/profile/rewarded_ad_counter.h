#pragma once
// RewardedAdCounter: a stored per-id count of rewarded advertisements (kept in the profile).
#include <string>

namespace hideout {

struct RewardedAdCounter {
    std::string id;
    int count = 0;
    bool operator==(const RewardedAdCounter&) const = default;
};

}  // namespace hideout
