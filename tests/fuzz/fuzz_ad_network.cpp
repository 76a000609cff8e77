// The ad network tuning file: any bytes as ad_network.json. Whatever it says, the tuning that
// comes out lies inside the documented ranges.
#include <cmath>

#include "engine/services/local_ad_network.h"
#include "fuzz_temp_dir.h"

using namespace hideout;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

// Both bounds are inclusive. NaN and infinity are turned away whatever the bounds are.
static bool InRange(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// The input reaches the loader through a real file, so reading and parsing are exercised together
// with the range rules.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("ad_network.json", data, size);
    const AdNetworkTuning t = AdNetworkTuning::Load(path);
    // So large that it sets no practical upper limit; these checks mainly ask for finite values
    // that are not negative.
    const double kBig = 1e300;
    FUZZ_CHECK(InRange(t.fillRate, 0, 1));
    FUZZ_CHECK(InRange(t.displayFailureRate, 0, 1));
    FUZZ_CHECK(InRange(t.loadLatencySeconds, 0, kBig));
    FUZZ_CHECK(InRange(t.initLatencySeconds, 0, kBig));
    // The range check lets 0 through, so the two values that must be above zero test that
    // separately.
    FUZZ_CHECK(InRange(t.adLengthSeconds, 0, kBig) && t.adLengthSeconds > 0);
    FUZZ_CHECK(InRange(t.rewardSeconds, 0, kBig));
    FUZZ_CHECK(InRange(t.interstitialRevenue, 0, kBig));
    FUZZ_CHECK(InRange(t.rewardedRevenue, 0, kBig));
    FUZZ_CHECK(InRange(t.bannerRevenue, 0, kBig));
    FUZZ_CHECK(InRange(t.bannerRefreshSeconds, 0, kBig) && t.bannerRefreshSeconds > 0);
    FUZZ_CHECK(InRange(t.lateSeconds, 0, kBig));
    FUZZ_CHECK(!t.networkName.empty() && t.networkName.size() <= AdNetworkTuning::kMaxNameBytes);
    return 0;
}
