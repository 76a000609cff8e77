/*
 * Holds the single analytics controller and sends its records. Awake claims the instance and sets
 * the user id, and Start begins the dependency check whose callback opens sending. From then on
 * LogEvent and SetUserProperties fill two parallel vectors, which the Send methods read by
 * position.
 */
#include "game/monetization/tracker_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/monetization/tracker.h"

namespace hideout::Analytics {

Ref<TrackerController> TrackerController::instance_;

TrackerController* TrackerController::Instance() {
    if (TrackerController* c = instance_.Get()) return c;
    if (!World::HasCurrent()) return nullptr;
    // Serves calls made before Awake has registered an instance; the result is not stored.
    return World::Current().FindObjectOfType<TrackerController>();
}

void TrackerController::Awake() {
    TrackerController* other = instance_.Get();
    if (other && other != this) {
        // Keeps Start from launching a second dependency check should it still run on this object.
        duplicate_ = true;
        GetWorld().Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    parameterName.reserve(8);
    parameterValue.reserve(8);
    Services& services = Services::Get(GetWorld());
    services.Analytics().SetUserId(services.Phone().DeviceIdentifier());
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

void TrackerController::Start() {
    if (duplicate_) return;
    Ref<TrackerController> self(this);
    Services::Get(GetWorld()).Analytics().CheckAndFixDependencies([self](bool available, const std::string& status) {
        TrackerController* c = self.Get();
        if (!c) return;
        if (available) {
            // Raised before the listeners run, since LogEvent would drop whatever they send while
            // it is false.
            c->analyticsIsReady = true;
            Tracker::NotifyAnalyticsReady();
        } else {
            Log::Error(Str("analytics: could not resolve all dependencies: ", status));
        }
    });
}

void TrackerController::OnDestroy() {
    // A duplicate being destroyed must not clear the registered instance.
    if (instance_.Raw() == this) instance_.Reset();
}

void TrackerController::Collect(std::string_view name, std::string_view value) {
    // Name and value are skipped together, which keeps both vectors aligned.
    if (value.empty() || value == kNone) return;
    parameterName.emplace_back(name);
    parameterValue.emplace_back(value);
}

void TrackerController::SendCollected() {
    if (parameterValue.empty()) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Slot 0 holds the event name, so parameters start at 1. This relies on a record's first
    // member never being filtered out.
    for (size_t i = 1; i < parameterValue.size(); ++i) params[parameterName[i]] = parameterValue[i];
    Services::Get(GetWorld()).Analytics().LogEvent(parameterValue[0], params);
}

void TrackerController::SendUserProperty() {
    if (parameterValue.size() < 2) return;
    Services::Get(GetWorld()).Analytics().SetUserProperty(parameterValue[0], parameterValue[1]);
}

}  // namespace hideout::Analytics
