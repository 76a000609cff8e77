// The preferences file: any bytes as prefs.json. Whatever loads must save and load back to the
// same values, and a damaged file must be moved aside, never left to be overwritten.
#include <filesystem>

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
    for (const char* leftover : {"/prefs.json.bad", "/prefs.json.bak", "/again.json", "/again.json.bak"})
        fs::remove(dir + leftover, ec);
    const std::string path = fuzz::WriteInput("prefs.json", data, size);

    Preferences p(path);
    const bool damaged = fs::exists(path + ".bad");
    // Typed reads of every key must not throw, whatever the value.
    for (auto it = p.Data().begin(); it != p.Data().end(); ++it) {
        (void)p.GetString(it.key(), "");
        (void)p.GetInt(it.key(), 0);
        (void)p.GetFloat(it.key(), 0.0f);
        FUZZ_CHECK(it.value().is_string() || it.value().is_number());
    }
    if (damaged) FUZZ_CHECK(p.Data().empty());

    // What loaded survives a save and a reload unchanged.
    Preferences again(dir + "/again.json");
    for (auto it = p.Data().begin(); it != p.Data().end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) again.SetString(it.key(), v.get<std::string>());
    }
    FUZZ_CHECK(again.Save());
    Preferences reread(dir + "/again.json");
    FUZZ_CHECK(reread.Data() == again.Data());
    return 0;
}
