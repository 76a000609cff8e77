// The analytics settings file (analytics.json): any bytes. Whatever it says, the service's
// misbehaviour comes out inside its documented ranges.
#include <cmath>

#include "engine/services/callback_faults.h"
#include "fuzz_temp_dir.h"

using namespace hideout;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("analytics.json", data, size);
    const CallbackFaults f = CallbackFaults::Load(path);
    FUZZ_CHECK(std::isfinite(f.lateSeconds) && f.lateSeconds >= 0 && f.lateSeconds <= 1e6);
    FUZZ_CHECK(f.Any() == (f.neverCallBack || f.callBackTwice || f.lateSeconds > 0 || f.outOfOrder || f.failInit));
    return 0;
}
