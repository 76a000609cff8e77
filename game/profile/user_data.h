#pragma once
// UserData: the player profile. One record per installation, held in UserData::current and
// changed in place by the game; stored as JSON text under the preference key "user_data" with the
// stored fields as members in declaration order.
//
// UserData::Save() writes it atomically through GamePrefs; the game saves after every level
// outcome, continuation and coin or skin change, and when the application pauses or quits.
// A stored text that is not a usable profile is kept aside (preference "user_data_bad" and the
// file user_data.bad in the data directory), reported, and a fresh profile starts.
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/profile/daily_event_log.h"
#include "game/profile/rewarded_ad_counter.h"

namespace hideout {

class UserData {
public:
    static constexpr const char* kPrefsKey = "user_data";
    static constexpr const char* kBadPrefsKey = "user_data_bad";
    static constexpr const char* kBadFileName = "user_data.bad";
    static constexpr const char* kDefaultHiderId = "hider_A";
    static constexpr const char* kDefaultSeekerId = "seeker_F";

    // The profile in memory; null until the first load.
    static std::unique_ptr<UserData> current;
    // Set once a load has completed (not stored).
    static bool isLoaded;

    // --- Stored fields, in stored order ---
    int activeCount = 0;
    std::string name = "Me";
    int level = 1;
    int coin = 0;
    int dayActive = 0;
    int session = 0;
    int fullAdsCount = 0;
    int rewardAdsCount = 0;
    bool removedAds = false;
    bool rated = false;
    std::string lastActiveTime;
    std::string currentHiderId;
    std::string currentSeekerId;
    std::vector<std::string> unlockCharacterIds;
    std::vector<RewardedAdCounter> rewardedAdCounters;
    DailyEventLog dailyEventLog;
    // --- Not stored ---
    bool isDifferentDayFromLastSession = false;

    // Loads the profile into `current` unless already loaded; true when it loaded now.
    static bool Load(bool forceReload = false);
    // The current record, loaded first when it is not yet.
    static UserData& Loaded() {
        if (!current) Load(false);
        return *current;
    }
    // Writes `current` (stamping lastActiveTime) and saves the preferences atomically. Does
    // nothing before a load. False when the write failed (logged).
    static bool Save();
    // Forgets the profile in memory (tests and a new world; nothing is written).
    static void Unload();

    // Stamps lastActiveTime with the current UTC time.
    void OnBeforeSerialize();
    // Launch, day and default-skin bookkeeping, run right after reading.
    void OnAfterDeserialize();

    // The stored JSON text / object of this record.
    std::string ToJsonText() const;
    nlohmann::ordered_json ToJson() const;
    // Reads a stored text. Members are matched by name; a missing one keeps its new-profile
    // value, unknown ones are ignored. Returns null when the text is not a JSON object; `damage`
    // gets a description of every member that had the wrong type (those keep their defaults).
    static std::unique_ptr<UserData> FromJsonText(const std::string& text, std::string* damage = nullptr);

    // Date-time text of the stored form: "YYYY-MM-DD HH:MM:SS" in UTC.
    static std::string FormatUtc(std::time_t t);
    // Parses that text; false when it does not hold a valid date-time.
    static bool ParseUtc(const std::string& text, std::time_t* out);
    // Source of "now" for the day bookkeeping (tests replace it); default: the system clock.
    static std::function<std::time_t()> utcNow;
};

}  // namespace hideout
