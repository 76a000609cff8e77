/*
 * Turns game events into analytics calls along two routes. Ad and level status fill a typed record
 * that Tracker flattens into text parameters, while free-form names and the day-0 event go
 * straight to the analytics service. Attribution milestones take a third way, gated by a fixed
 * level list and a token per level. Nothing is remembered between calls.
 */
#include "game/monetization/app_event_tracker.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/deployment_settings.h"
#include "engine/services/services.h"
#include "game/monetization/event_records.h"
#include "game/monetization/tracker.h"

namespace hideout {

using Analytics::AdStatusEvent;
using Analytics::LevelStatusEvent;
using Analytics::Tracker;

namespace {

AnalyticsService* ReadyAnalytics() {
    if (!Tracker::IsReady() || !World::HasCurrent()) return nullptr;
    return &Services::Get().Analytics();
}

// Without a current world the answer is No, not None, so status_internet still goes out as "_no";
// None would read "NONE" and be left out.
AdStatusEvent::Internet Internet() {
    const bool reachable = World::HasCurrent() && Services::Get().Phone().IsNetworkReachable();
    return reachable ? AdStatusEvent::Internet::Yes : AdStatusEvent::Internet::No;
}

// A failed ad is reported as "_fail" rather than skipped. An empty position drops only
// status_Ad_position; the other parameters still go.
void AdStatus(AdStatusEvent::Action action, const std::string& position, bool succeeded) {
    if (!Tracker::IsReady()) return;
    AdStatusEvent r;
    r.action = action;
    r.adPosition = position;
    r.result = succeeded ? AdStatusEvent::Result::Succeed : AdStatusEvent::Result::Fail;
    r.internet = Internet();
    Tracker::LogEvent(r);
}

}  // namespace

void AppEventTracker::PushEvent(const std::string& name) {
    if (AnalyticsService* a = ReadyAnalytics()) a->LogEvent(name);
}

void AppEventTracker::PushRewardedAdEvent(const std::string& position, bool succeeded) {
    AdStatus(AdStatusEvent::Action::AdsReward, position, succeeded);
}

void AppEventTracker::PushForcedAdEvent(const std::string& position, int /*level*/, bool succeeded) {
    AdStatus(AdStatusEvent::Action::ForceAds, position, succeeded);
}

void AppEventTracker::PushLevelEvent(int level, bool start, bool isReplay) {
    if (!Tracker::IsReady()) return;
    LevelStatusEvent r;
    r.action = start ? LevelStatusEvent::Action::Start : LevelStatusEvent::Action::Finish;
    // Records carry text, so level 12 goes out as "12" here, while PushLevelDay0Event sends the
    // same number as an integer.
    r.level = std::to_string(level);
    r.useHelp = isReplay ? LevelStatusEvent::UseHelp::Yes : LevelStatusEvent::UseHelp::No;
    Tracker::LogEvent(r);
}

void AppEventTracker::PushLevelDay0Event(int level, const std::string& result, const std::string& mode) {
    AnalyticsService* a = ReadyAnalytics();
    if (!a) return;
    // Bypasses the record filter in TrackerController::Collect, so an empty result or mode is
    // still passed on as an empty string.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["level"] = level;
    params["result"] = result;
    params["mode"] = mode;
    a->LogEvent("level_status_day0", params);
}

// The numbers become part of the event name: session 3 with 5 ads gives "session3_fullads_5", with
// no parameters.
void AppEventTracker::PushFullAdsSessionEvent(int session, int adsCount) {
    PushEvent(Str("session", session, "_fullads_", adsCount));
}

void AppEventTracker::PushFullAdsDayEvent(int day, int adsCount) { PushEvent(Str("day", day, "_fullads_", adsCount)); }

void AppEventTracker::PushRewardedAdsSessionEvent(int session, int adsCount) {
    PushEvent(Str("session", session, "_rewardads_", adsCount));
}

void AppEventTracker::PushRewardedAdsDayEvent(int day, int adsCount) {
    PushEvent(Str("day", day, "_rewardads_", adsCount));
}

void AppEventTracker::SetUserPropertyLevel(int value) {
    if (!Tracker::IsReady()) return;
    Analytics::LevelUserProperty r;
    r.value = std::to_string(value);
    Tracker::SetUserProperties(r);
}

// False covers several cases: level 4 is no milestone and returns quietly, while level 5 without a
// token also logs a warning. Sent levels are not recorded, so a second call with the same level
// sends again.
bool AppEventTracker::TrackLevelMilestone(int level) {
    if (!World::HasCurrent()) return false;
    if (!IsMilestoneLevel(level)) return false;
    Services& s = Services::Get();
    const std::string& token = s.Deployment().LevelToken(level);
    if (token.empty()) {
        Log::Warning(Str("attribution: no token for level ", level, " in ", s.Deployment().sourcePath, "; not sent"));
        return false;
    }
    s.Attribution().TrackEvent(token);
    return true;
}

// Both loops run to the end, so one call logs every mismatch. With tokens for levels 2 and 4 only,
// it logs seven missing milestones and one ignored level.
bool AppEventTracker::CheckMilestoneTokens(const DeploymentSettings& deployment) {
    bool ok = true;
    for (int level : kMilestoneLevels)
        if (deployment.LevelToken(level).empty()) {
            Log::Warning(Str(deployment.sourcePath, ": no \"attributionLevelTokens.", level,
                             "\" token; that milestone is not sent"));
            ok = false;
        }
    for (const auto& [level, token] : deployment.levelTokens)
        if (!IsMilestoneLevel(level)) {
            Log::Warning(Str(deployment.sourcePath, ": \"attributionLevelTokens.", level,
                             "\" is not a milestone level; ignored"));
            ok = false;
        }
    return ok;
}

bool AppEventTracker::IsMilestoneLevel(int level) {
    for (int l : kMilestoneLevels)
        if (l == level) return true;
    return false;
}

}  // namespace hideout
