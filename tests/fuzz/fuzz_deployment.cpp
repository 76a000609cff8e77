// The deployment file: any bytes as deployment.json. Every member either reads well or keeps its
// empty default; the accessors cope with either.
#include "engine/services/deployment_settings.h"
#include "fuzz_temp_dir.h"

using namespace hideout;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("deployment.json", data, size);
    DeploymentSettings d = DeploymentSettings::Load(path);
    FUZZ_CHECK(d.sourcePath == path);
    (void)d.AdsConfigured();
    for (int level = -1; level <= 21; ++level) (void)d.LevelToken(level);
    const std::string url = d.StoreUrl();
    FUZZ_CHECK(d.storePackageId.empty() == url.empty());
    FUZZ_CHECK(d.privacyUrl.size() <= 2048);
    return 0;
}
