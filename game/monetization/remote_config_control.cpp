/*
 * Keeps four tunable values in step between the fields, the remote config service and the stored
 * preferences. InitializeRemoteConfig registers defaults and starts a fetch, whose callback runs
 * FetchComplete; on a successful status ReflectProperties copies the values into the fields,
 * parses the rate levels and saves the result. LoadCachedData reads the same keys back from the
 * preferences. Update only watches for a fetch that gets no answer.
 */
#include "game/monetization/remote_config_control.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/profile/game_prefs.h"

namespace hideout {

int RemoteConfigControl::interstitialInterval = RemoteConfigControl::kDefaultInterval;
int RemoteConfigControl::interstitialMinLevel = RemoteConfigControl::kDefaultMinLevel;
std::string RemoteConfigControl::levelRateData = RemoteConfigControl::kDefaultLevelRateData;
std::vector<int> RemoteConfigControl::rateLevels;

namespace {

// These keys name both the remote parameters and the stored preferences, so renaming one also cuts
// off the value cached under the old name.
constexpr const char* kInterval = "interstitialAds_Interval";
constexpr const char* kMinLevel = "interstitialAds_MinLevel";
constexpr const char* kThreshold = "taichi_Threshold";
constexpr const char* kLevelRate = "levelRateData";

// A decimal integer with an optional sign and surrounding blanks.
bool ParseInt(const std::string& part, int& out) {
    // b and e close in on the text between the blanks. The casts matter because isspace and
    // isdigit are undefined for negative char values.
    size_t b = 0, e = part.size();
    while (b < e && std::isspace(static_cast<unsigned char>(part[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(part[e - 1]))) --e;
    size_t i = b;
    if (i < e && (part[i] == '+' || part[i] == '-')) ++i;
    // Rejects an empty part, a blank one and a lone sign.
    if (i == e) return false;
    // Needed because strtoll stops at the first non-digit and would accept "12a" as 12.
    for (size_t k = i; k < e; ++k)
        if (!std::isdigit(static_cast<unsigned char>(part[k]))) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number. Parsing as long long lets 3000000000 be read and then refused by the
    // int range test.
    errno = 0;
    const long long v = std::strtoll(part.c_str() + b, nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int ClampToInt(int64_t v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

}  // namespace

// Leaves the stored preferences alone, so a later LoadCachedData brings cached values back.
void RemoteConfigControl::ResetStatics() {
    interstitialInterval = kDefaultInterval;
    interstitialMinLevel = kDefaultMinLevel;
    levelRateData = kDefaultLevelRateData;
    rateLevels.clear();
}

void RemoteConfigControl::InitializeRemoteConfig() {
    nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
    // Taken from the fields, not the constants, so values loaded from the cache before this call
    // become the defaults.
    defaults[kInterval] = interstitialInterval;
    defaults[kMinLevel] = interstitialMinLevel;
    defaults[kThreshold] = static_cast<double>(revenueThreshold);
    defaults[kLevelRate] = levelRateData;
    Services::Get(GetWorld()).RemoteConfig().SetDefaults(defaults);
    Log::Info("RemoteConfig configured and ready!");
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    Log::Info("Fetching data...");
    // Set before the request, so that an answer arriving during FetchAsync can clear it without
    // being overwritten.
    fetchSince_ = GetWorld().GetClock().Now();
    // The answer may come after this component is gone; the Ref then yields null and the answer is
    // ignored.
    Ref<RemoteConfigControl> self(this);
    Services::Get(GetWorld()).RemoteConfig().FetchAsync(0.0, [self](FetchTaskResult result) {
        if (RemoteConfigControl* c = self.Get()) c->FetchComplete(result);
    });
}

void RemoteConfigControl::Update() {
    if (fetchSince_ < 0 || GetWorld().GetClock().Now() - fetchSince_ < kFetchQuietWarnSeconds) return;
    // Clearing the start time limits the warning to one per fetch. A late answer is still handled
    // by FetchComplete.
    fetchSince_ = -1.0;
    Log::Warning(Str("RemoteConfig: no answer to the fetch after ", kFetchQuietWarnSeconds,
                     " s; the values in force stay (interstitialAds_Interval = ", interstitialInterval,
                     ", interstitialAds_MinLevel = ", interstitialMinLevel, ")"));
}

// The argument only picks the first log line; what follows depends on the service's
// lastFetchStatus.
void RemoteConfigControl::FetchComplete(FetchTaskResult result) {
    fetchSince_ = -1.0;
    if (result == FetchTaskResult::Canceled)
        Log::Info("Fetch canceled.");
    else if (result == FetchTaskResult::Faulted)
        Log::Info("Fetch encountered an error.");
    else
        Log::Info("Fetch completed successfully!");

    RemoteConfigService& rc = Services::Get(GetWorld()).RemoteConfig();
    const ConfigInfo& info = rc.Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Log::Info(Str("Fetch throttled until ", info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Success:
            rc.ActivateAsync();
            Log::Info(Str("Remote data loaded and ready (last fetch time ", info.fetchTime, ")."));
            ReflectProperties();
            break;
        case LastFetchStatus::NoFetchYet:
            break;
    }
    // Also runs after a failed or pending status, so listeners need isDataFetched to know whether
    // remote values were read.
    if (OnFetchDone) OnFetchDone();
}

void RemoteConfigControl::ReflectProperties() {
    RemoteConfigService& rc = Services::Get(GetWorld()).RemoteConfig();
    interstitialInterval = ClampToInt(rc.GetLong(kInterval));
    interstitialMinLevel = ClampToInt(rc.GetLong(kMinLevel));
    revenueThreshold = static_cast<float>(rc.GetDouble(kThreshold));
    levelRateData = rc.GetString(kLevelRate);
    // Must follow the assignment of levelRateData, which it reads.
    ParseRateLevelData();
    std::string levels;
    // Appended piece by piece: GCC 12 warns falsely (-Wstringop-overflow) on "text" + a string.
    for (int l : rateLevels) {
        if (!levels.empty()) levels += ',';
        levels += std::to_string(l);
    }
    Log::Info(Str("remote config: ", kInterval, " = ", interstitialInterval, ", ", kMinLevel, " = ",
                  interstitialMinLevel, ", ", kThreshold, " = ", revenueThreshold, ", ", kLevelRate, " = \"",
                  levelRateData, "\" (levels ", levels, ")"));
    SaveData();
    isDataFetched = true;
}

// Splits at each bar: "5|15" yields "5", then "15" as the last part. One bad part discards those
// already collected, so "5|x|15" gives 3, 10, 20, and so does "5|15|", whose last part is empty.
// levelRateData keeps the received text even then, and that text is what gets logged and saved.
void RemoteConfigControl::ParseRateLevelData() {
    rateLevels.clear();
    size_t start = 0;
    while (true) {
        const size_t bar = levelRateData.find('|', start);
        const std::string part =
            levelRateData.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        int v = 0;
        if (!ParseInt(part, v)) {
            rateLevels = {3, 10, 20};
            return;
        }
        rateLevels.push_back(v);
        if (bar == std::string::npos) return;
        start = bar + 1;
    }
}

void RemoteConfigControl::SaveData() {
    Preferences& prefs = GamePrefs::Get(GetWorld());
    prefs.SetInt(kInterval, interstitialInterval);
    prefs.SetInt(kMinLevel, interstitialMinLevel);
    prefs.SetFloat(kThreshold, revenueThreshold);
    prefs.SetString(kLevelRate, levelRateData);
    prefs.Save();
}

// Each key falls back to its own default, so a partly filled cache still works. The levels are
// parsed again because only their text is stored.
void RemoteConfigControl::LoadCachedData() {
    Preferences& prefs = GamePrefs::Get(GetWorld());
    interstitialInterval = prefs.GetInt(kInterval, kDefaultInterval);
    interstitialMinLevel = prefs.GetInt(kMinLevel, kDefaultMinLevel);
    revenueThreshold = prefs.GetFloat(kThreshold, kDefaultThreshold);
    levelRateData = prefs.GetString(kLevelRate, kDefaultLevelRateData);
    ParseRateLevelData();
}

}  // namespace hideout
