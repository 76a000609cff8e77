// The preferences file: any bytes as prefs.json. Whatever loads (values of every kind are kept)
// stays within the nesting limit and saves and loads back to the same values; a damaged file must
// be moved aside, never left to be overwritten.
#include <filesystem>

#include "engine/core/bounded_json.h"
#include "engine/core/preferences.h"
#include "fuzz_temp_dir.h"

using namespace hideout;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const std::string dir = fuzz::ProcessDir();
    std::error_code ec;
    for (const char* leftover : {"/prefs.json.bad", "/prefs.json.bak"})
        fs::remove(dir + leftover, ec);
    const std::string path = fuzz::WriteInput("prefs.json", data, size);

    Preferences p(path);
    const bool damaged = fs::exists(path + ".bad");
    // Typed reads of every key must not throw, whatever the value.
    for (auto it = p.Data().begin(); it != p.Data().end(); ++it) {
        (void)p.GetString(it.key(), "");
        (void)p.GetInt(it.key(), 0);
        (void)p.GetFloat(it.key(), 0.0f);
    }
    if (damaged) FUZZ_CHECK(p.Data().empty());
    // What loaded is within the nesting limit, so copying and comparing it (both recurse once
    // per level) are safe.
    FUZZ_CHECK(BoundedJson::CheckLimits(p.Data().dump(), JsonLimits{size_t(-1), Preferences::kMaxDepth}).empty());

    // What loaded survives a save and a reload unchanged, values of every kind included.
    const nlohmann::ordered_json loaded = p.Data();
    p.SetString("fuzz_saved", "yes");
    FUZZ_CHECK(p.Save());
    fs::remove(path + ".bad", ec);
    Preferences reread(path);
    FUZZ_CHECK(!fs::exists(path + ".bad"));
    nlohmann::ordered_json expected = loaded;
    expected["fuzz_saved"] = "yes";
    FUZZ_CHECK(reread.Data() == expected);
    return 0;
}
