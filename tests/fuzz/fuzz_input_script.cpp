// Input scripts: any bytes as a script. Lines that make no sense are reported and skipped; the
// commands that remain are in time order with usable times.
#include <cmath>

#include "engine/platform/input_script.h"
#include "fuzz_temp_dir.h"

using namespace hideout;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const InputScript s = ParseInputScript(text, "fuzz.script");
    // Problems are reported in bounded words and numbers.
    FUZZ_CHECK(s.errors.size() <= InputScript::kMaxReportedErrors + 1);
    for (const std::string& e : s.errors) FUZZ_CHECK(e.size() < 200);
    for (size_t i = 0; i < s.commands.size(); ++i) {
        const InputCommand& c = s.commands[i];
        FUZZ_CHECK(std::isfinite(c.at) && c.at >= 0);
        FUZZ_CHECK(c.line >= 1);
        if (i > 0) FUZZ_CHECK(s.commands[i - 1].at <= c.at);
        if (c.kind == InputCommand::Kind::Joystick) FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y));
    }
    return 0;
}
