#pragma once
// Analytics event records. TrackerController sends a record by reading its members in order: the
// first gives the event name, the others the parameters (a member that is empty or "NONE" is not
// sent). VisitMembers hands over each member under the name and with the text the analytics
// service receives ("action_name": "_ads_reward"); those stay as they are on the wire.
#include <string>
#include <string_view>

namespace hideout::Analytics {

// "ad_status": the outcome of one advertisement the game asked for.
struct AdStatusEvent {
    enum class Action { None = 0, AdsReward = 1, ForceAds = 2, Blank = 3 };
    enum class Result { None = 0, Fail = 1, Succeed = 2 };
    enum class Internet { None = 0, Yes = 1, No = 2 };

    Action action = Action::None;
    std::string adPosition;
    Result result = Result::None;
    Internet internet = Internet::None;

    template <class F>
    void VisitMembers(F&& f) const {
        f("eventName", std::string_view("ad_status"));
        f("action_name", Text(action));
        f("status_Ad_position", std::string_view(adPosition));
        f("status_result", Text(result));
        f("status_internet", Text(internet));
    }
    static std::string_view Text(Action v) {
        switch (v) {
            case Action::AdsReward:
                return "_ads_reward";
            case Action::ForceAds:
                return "_force_ads";
            case Action::Blank:
                return "_";
            default:
                return "NONE";
        }
    }
    static std::string_view Text(Result v) {
        return v == Result::Fail ? "_fail" : v == Result::Succeed ? "_succeed" : "NONE";
    }
    static std::string_view Text(Internet v) {
        return v == Internet::Yes ? "_yes" : v == Internet::No ? "_no" : "NONE";
    }
};

// "level_status": a level play starting or finishing.
struct LevelStatusEvent {
    enum class Action { None = 0, Start = 1, Finish = 2 };
    enum class UseHelp { None = 0, Yes = 1, No = 2 };

    Action action = Action::None;
    std::string level;
    UseHelp useHelp = UseHelp::None;

    template <class F>
    void VisitMembers(F&& f) const {
        f("eventName", std::string_view("level_status"));
        f("action_name", Text(action));
        f("level", std::string_view(level));
        f("use_help", Text(useHelp));
    }
    static std::string_view Text(Action v) {
        return v == Action::Start ? "_start" : v == Action::Finish ? "_finish" : "NONE";
    }
    static std::string_view Text(UseHelp v) { return v == UseHelp::Yes ? "_yes" : v == UseHelp::No ? "_no" : "NONE"; }
};

// The user property "unlock_level": the profile's level.
struct LevelUserProperty {
    std::string value;

    template <class F>
    void VisitMembers(F&& f) const {
        f("user_properties", std::string_view("unlock_level"));
        f("value", std::string_view(value));
    }
};

}  // namespace hideout::Analytics
