#pragma once
// AppEventTracker: one operation per game event. Every operation sends only while analytics is
// ready (Tracker::IsReady); an event that cannot be sent is dropped, not queued. Revenue events
// and attribution milestones go straight to the services (see AdManager, TrackLevelMilestone).
#include <array>
#include <string>

namespace hideout {

struct DeploymentSettings;

class AppEventTracker {
public:
    // Completed levels whose continuation sends an attribution milestone; each needs a token in
    // the deployment settings' "attributionLevelTokens".
    static constexpr std::array<int, 8> kMilestoneLevels{2, 3, 5, 7, 10, 12, 15, 20};

    static void PushEvent(const std::string& name);
    // "ad_status", action_name _ads_reward.
    static void PushRewardedAdEvent(const std::string& position, bool succeeded);
    // "ad_status", action_name _force_ads; `level` is not sent.
    static void PushForcedAdEvent(const std::string& position, int level, bool succeeded);
    // "level_status": action_name _start / _finish, level, use_help _yes on a replay.
    static void PushLevelEvent(int level, bool start, bool isReplay);
    // "level_status_day0": level (integer), result "start"/"win"/"lose", mode "hide"/"seek".
    static void PushLevelDay0Event(int level, const std::string& result, const std::string& mode);
    static void PushFullAdsSessionEvent(int session, int adsCount);
    static void PushFullAdsDayEvent(int day, int adsCount);
    static void PushRewardedAdsSessionEvent(int session, int adsCount);
    static void PushRewardedAdsDayEvent(int day, int adsCount);
    // User property "unlock_level".
    static void SetUserPropertyLevel(int value);

    // Attribution milestone for moving on from completed level `level` (one of kMilestoneLevels;
    // any other level sends nothing). Does not wait for analytics. True if sent.
    static bool TrackLevelMilestone(int level);
    static bool IsMilestoneLevel(int level);
    // Logs every milestone level `deployment` has no token for, and every token of a level that
    // is no milestone. True when the two match.
    static bool CheckMilestoneTokens(const DeploymentSettings& deployment);
};

}  // namespace hideout
