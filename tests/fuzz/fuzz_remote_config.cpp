// remote_config.json: any bytes as the file a fetch reads. The fetch ends (or stays pending, as
// the file may ask), and afterwards every typed read of every key is safe; a fetched value never
// takes a type its default does not have.
#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/services/local_remote_config.h"
#include "engine/services/service_timers.h"
#include "fuzz_temp_dir.h"

using namespace hideout;

namespace {
World* g_world = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    WorldSettings s;
    s.virtualClock = true;
    g_world = new World(s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("remote_config.json", data, size);
    ServiceTimers timers(*g_world);
    LocalRemoteConfig rc(timers, path);
    const nlohmann::ordered_json defaults = {{"interval", 30}, {"ratio", 0.5}, {"enabled", true}, {"title", "Hideout"}};
    rc.SetDefaults(defaults);
    bool fetched = false;
    rc.FetchAsync(0.0, [&](FetchTaskResult) { fetched = true; });
    // Latency comes from the file; a long frame on the virtual clock covers any sane one.
    g_world->Step(1e6);
    timers.RunDue();
    if (!fetched) return 0;
    bool activated = false;
    rc.ActivateAsync([&](bool) { activated = true; });
    g_world->Step(0.0);
    timers.RunDue();
    FUZZ_CHECK(activated);
    (void)rc.GetLong("interval");
    FUZZ_CHECK(std::isfinite(rc.GetDouble("ratio")));
    FUZZ_CHECK(rc.GetString("title").size() <= LocalRemoteConfig::kMaxStringBytes);
    for (const char* key : {"interval", "ratio", "enabled", "title"}) FUZZ_CHECK(rc.HasKey(key));
    (void)rc.GetLong("other");
    (void)rc.GetDouble("other");
    (void)rc.GetString("other");
    return 0;
}
