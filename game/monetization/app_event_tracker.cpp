#include "game/monetization/app_event_tracker.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/monetization/event_records.h"
#include "game/monetization/tracker.h"

namespace hideout {

using Analytics::Feature_AD_STATUS;
using Analytics::Feature_LEVEL_STATUS;
using Analytics::Tracker;

namespace {

AnalyticsService* ReadyAnalytics() {
    if (!Tracker::IsReady() || !World::HasCurrent()) return nullptr;
    return &Services::Get().Analytics();
}

Feature_AD_STATUS::STATUS_INTERNET Internet() {
    const bool reachable = World::HasCurrent() && Services::Get().Phone().IsNetworkReachable();
    return reachable ? Feature_AD_STATUS::STATUS_INTERNET::_yes : Feature_AD_STATUS::STATUS_INTERNET::_no;
}

void AdStatus(Feature_AD_STATUS::ACTION_NAME action, const std::string& position, bool succeeded) {
    if (!Tracker::IsReady()) return;
    Feature_AD_STATUS r;
    r.action_name = action;
    r.status_Ad_position = position;
    r.status_result = succeeded ? Feature_AD_STATUS::STATUS_RESULT::_succeed : Feature_AD_STATUS::STATUS_RESULT::_fail;
    r.status_internet = Internet();
    Tracker::LogEvent(r);
}

}  // namespace

void AppEventTracker::PushEvent(const std::string& name) {
    if (AnalyticsService* a = ReadyAnalytics()) a->LogEvent(name);
}

void AppEventTracker::PushEvent_Rewarded_Ads(const std::string& position, bool succeeded) {
    AdStatus(Feature_AD_STATUS::ACTION_NAME::_ads_reward, position, succeeded);
}

void AppEventTracker::PushEvent_Force_Ads(const std::string& position, int /*level*/, bool succeeded) {
    AdStatus(Feature_AD_STATUS::ACTION_NAME::_force_ads, position, succeeded);
}

void AppEventTracker::PushEvent_Level(int level, bool start, bool isReplay) {
    if (!Tracker::IsReady()) return;
    Feature_LEVEL_STATUS r;
    r.action_name = start ? Feature_LEVEL_STATUS::ACTION_NAME::_start : Feature_LEVEL_STATUS::ACTION_NAME::_finish;
    r.level = std::to_string(level);
    r.use_help = isReplay ? Feature_LEVEL_STATUS::USE_HELP::_yes : Feature_LEVEL_STATUS::USE_HELP::_no;
    Tracker::LogEvent(r);
}

void AppEventTracker::PushEvent_LevelDay0_Start(int level, const std::string& result, const std::string& mode) {
    AnalyticsService* a = ReadyAnalytics();
    if (!a) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["level"] = level;
    params["result"] = result;
    params["mode"] = mode;
    a->LogEvent("level_status_day0", params);
}

void AppEventTracker::PushEvent_FullAds_Session(int session, int adsCount) {
    PushEvent(Str("session", session, "_fullads_", adsCount));
}

void AppEventTracker::PushEvent_FullAds_DayActive(int day, int adsCount) {
    PushEvent(Str("day", day, "_fullads_", adsCount));
}

void AppEventTracker::PushEvent_RewardedAds_Session(int session, int adsCount) {
    PushEvent(Str("session", session, "_rewardads_", adsCount));
}

void AppEventTracker::PushEvent_RewardedAds_DayActive(int day, int adsCount) {
    PushEvent(Str("day", day, "_rewardads_", adsCount));
}

void AppEventTracker::SetUserPropertyLevel(int value) {
    if (!Tracker::IsReady()) return;
    Analytics::USER_PROPERTIES r;
    r.value = std::to_string(value);
    Tracker::SetUserProperties(r);
}

bool AppEventTracker::TrackLevelMilestone(int level) {
    if (!World::HasCurrent()) return false;
    bool milestone = false;
    for (int l : DeploymentSettings::kMilestoneLevels) milestone |= l == level;
    if (!milestone) return false;
    Services& s = Services::Get();
    const std::string& token = s.Deployment().LevelToken(level);
    if (token.empty()) {
        Log::Warning(Str("attribution: no token for level ", level, " in ", s.Deployment().sourcePath, "; not sent"));
        return false;
    }
    s.Attribution().TrackEvent(token);
    return true;
}

}  // namespace hideout
