#pragma once
// Analytics event records. TrackerController sends a record by reading its members in order: the
// first gives the event name, the others the parameters (a member that is empty or "NONE" is not
// sent). Enumeration members are named as the analytics service receives them.
#include <string>
#include <string_view>

namespace hideout::Analytics {

struct Feature_AD_STATUS {
    enum class EVENT_NAME { ad_status = 0 };
    enum class ACTION_NAME { NONE = 0, _ads_reward = 1, _force_ads = 2, _ = 3 };
    enum class STATUS_RESULT { NONE = 0, _fail = 1, _succeed = 2 };
    enum class STATUS_INTERNET { NONE = 0, _yes = 1, _no = 2 };

    EVENT_NAME eventName = EVENT_NAME::ad_status;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    std::string status_Ad_position;
    STATUS_RESULT status_result = STATUS_RESULT::NONE;
    STATUS_INTERNET status_internet = STATUS_INTERNET::NONE;

    template <class F>
    void VisitMembers(F&& f) const {
        f("eventName", Text(eventName));
        f("action_name", Text(action_name));
        f("status_Ad_position", std::string_view(status_Ad_position));
        f("status_result", Text(status_result));
        f("status_internet", Text(status_internet));
    }
    static std::string_view Text(EVENT_NAME) { return "ad_status"; }
    static std::string_view Text(ACTION_NAME v) {
        switch (v) {
            case ACTION_NAME::_ads_reward:
                return "_ads_reward";
            case ACTION_NAME::_force_ads:
                return "_force_ads";
            case ACTION_NAME::_:
                return "_";
            default:
                return "NONE";
        }
    }
    static std::string_view Text(STATUS_RESULT v) {
        return v == STATUS_RESULT::_fail ? "_fail" : v == STATUS_RESULT::_succeed ? "_succeed" : "NONE";
    }
    static std::string_view Text(STATUS_INTERNET v) {
        return v == STATUS_INTERNET::_yes ? "_yes" : v == STATUS_INTERNET::_no ? "_no" : "NONE";
    }
};

struct Feature_LEVEL_STATUS {
    enum class EVENT_NAME { level_status = 0 };
    enum class ACTION_NAME { NONE = 0, _start = 1, _finish = 2 };
    enum class USE_HELP { NONE = 0, _yes = 1, _no = 2 };

    EVENT_NAME eventName = EVENT_NAME::level_status;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    std::string level;
    USE_HELP use_help = USE_HELP::NONE;

    template <class F>
    void VisitMembers(F&& f) const {
        f("eventName", Text(eventName));
        f("action_name", Text(action_name));
        f("level", std::string_view(level));
        f("use_help", Text(use_help));
    }
    static std::string_view Text(EVENT_NAME) { return "level_status"; }
    static std::string_view Text(ACTION_NAME v) {
        return v == ACTION_NAME::_start ? "_start" : v == ACTION_NAME::_finish ? "_finish" : "NONE";
    }
    static std::string_view Text(USE_HELP v) {
        return v == USE_HELP::_yes ? "_yes" : v == USE_HELP::_no ? "_no" : "NONE";
    }
};

struct USER_PROPERTIES {
    enum class USER_PROPERTIES_TYPE { unlock_level = 0 };

    USER_PROPERTIES_TYPE user_properties = USER_PROPERTIES_TYPE::unlock_level;
    std::string value;

    template <class F>
    void VisitMembers(F&& f) const {
        f("user_properties", Text(user_properties));
        f("value", std::string_view(value));
    }
    static std::string_view Text(USER_PROPERTIES_TYPE) { return "unlock_level"; }
};

}  // namespace hideout::Analytics
