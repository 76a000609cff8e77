// The stored profile text ("user_data"). A text that reads as a profile must write back as a text
// that reads again without damage to the same text: load -> save -> load is stable.
#include "fuzz_temp_dir.h"
#include "game/profile/user_data.h"

using namespace hideout;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    UserData::utcNow = [] { return std::time_t(1767225600); };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string damage;
    auto first = UserData::FromJsonText(text, &damage);
    if (!first) return 0;
    const std::string saved = first->ToJsonText();
    std::string damage2;
    auto second = UserData::FromJsonText(saved, &damage2);
    FUZZ_CHECK(second != nullptr);
    FUZZ_CHECK(damage2.empty());
    FUZZ_CHECK(second->ToJsonText() == saved);

    // The bookkeeping after a load (dates, default skins) copes with whatever was stored.
    std::time_t t = 0;
    if (UserData::ParseUtc(second->lastActiveTime, &t)) FUZZ_CHECK(UserData::FormatUtc(t) == second->lastActiveTime);
    second->OnAfterDeserialize();
    second->OnBeforeSerialize();
    auto third = UserData::FromJsonText(second->ToJsonText(), &damage2);
    FUZZ_CHECK(third != nullptr && damage2.empty());
    return 0;
}
