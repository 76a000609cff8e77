#pragma once
// AppEventTracker: one operation per game event. Every operation sends only while analytics is
// ready (Tracker::IsReady); an event that cannot be sent is dropped, not queued. Revenue events
// and attribution milestones go straight to the services (see AdManager, TrackLevelMilestone).
#include <string>

namespace hideout {

class AppEventTracker {
public:
    static void PushEvent(const std::string& name);
    // "ad_status", action_name _ads_reward.
    static void PushEvent_Rewarded_Ads(const std::string& position, bool succeeded);
    // "ad_status", action_name _force_ads; `level` is not sent.
    static void PushEvent_Force_Ads(const std::string& position, int level, bool succeeded);
    // "level_status": action_name _start / _finish, level, use_help _yes on a replay.
    static void PushEvent_Level(int level, bool start, bool isReplay);
    // "level_status_day0": level (integer), result "start"/"win"/"lose", mode "hide"/"seek".
    static void PushEvent_LevelDay0_Start(int level, const std::string& result, const std::string& mode);
    static void PushEvent_FullAds_Session(int session, int adsCount);
    static void PushEvent_FullAds_DayActive(int day, int adsCount);
    static void PushEvent_RewardedAds_Session(int session, int adsCount);
    static void PushEvent_RewardedAds_DayActive(int day, int adsCount);
    // User property "unlock_level".
    static void SetUserPropertyLevel(int value);

    // Attribution milestone for moving on from completed level `level` (2, 3, 5, 7, 10, 12, 15,
    // 20 have tokens; any other level sends nothing). Does not wait for analytics. True if sent.
    static bool TrackLevelMilestone(int level);
};

}  // namespace hideout
