// The stored profile text ("user_data"). A text that reads as a profile must write back as a text
// that reads again without damage to the same text: load -> save -> load is stable, numbers
// stay in their ranges and the saved text within its bounds.
#include "engine/core/bounded_json.h"
#include "fuzz_temp_dir.h"
#include "game/profile/user_data.h"

using namespace hideout;

// Name, ids and lists at their limits, with room for the numbers and the member names.
constexpr size_t kMaxSavedBytes = UserData::kMaxNameBytes * 6 + UserData::kMaxListLength * (UserData::kMaxIdBytes * 6 + 64) * 2 +
                                  UserData::kMaxListLength * 16 + 4096;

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
    // The same profile read from the value (a profile stored as an object, not a text).
    nlohmann::ordered_json root;
    FUZZ_CHECK(BoundedJson::Parse(text, JsonLimits{UserData::kMaxJsonBytes, UserData::kMaxJsonDepth}, root));
    std::string damageFromValue;
    auto fromValue = UserData::FromJson(root, &damageFromValue);
    FUZZ_CHECK(fromValue && fromValue->ToJsonText() == first->ToJsonText() && damageFromValue == damage);
    // Whatever was stored, the profile stays small enough to save quickly.
    const std::string saved = first->ToJsonText();
    FUZZ_CHECK(saved.size() <= kMaxSavedBytes);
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
    for (int n : {third->coin, third->session, third->dayActive, third->fullAdsCount, third->rewardAdsCount})
        FUZZ_CHECK(n >= 0);
    FUZZ_CHECK(third->level >= 1);
    return 0;
}
