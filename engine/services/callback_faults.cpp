/*
 * Reads deliberate misbehaviour from a service's JSON settings and applies it when that service
 * delivers results. Load handles a whole file of these members, while Read picks them out of a
 * larger object by prefix. FaultyDelivery then turns the flags into timer calls, dropping,
 * delaying or doubling each callback.
 */
#include "engine/services/callback_faults.h"

#include <cmath>

#include "engine/core/bounded_json.h"
#include "engine/core/log.h"
#include "engine/core/text_file.h"
#include "engine/services/service_timers.h"

namespace hideout {

namespace {
// The order must match the fields array in Read, which pairs names and members by index.
constexpr const char* kBools[] = {"neverCallBack", "callBackTwice", "outOfOrder", "failInit"};
}

CallbackFaults CallbackFaults::Read(const nlohmann::ordered_json& root, const std::string& file,
                                    const std::string& prefix) {
    CallbackFaults f;
    if (!root.is_object()) return f;
    bool* fields[] = {&f.neverCallBack, &f.callBackTwice, &f.outOfOrder, &f.failInit};
    for (size_t i = 0; i < 4; ++i) {
        const std::string key = prefix + kBools[i];
        auto it = root.find(key);
        if (it == root.end()) continue;
        if (it->is_boolean())
            *fields[i] = it->get<bool>();
        else
            Log::Warning(Str(file, ": \"", key, "\" must be true or false; false kept"));
    }
    const std::string late = prefix + "lateSeconds";
    if (auto it = root.find(late); it != root.end()) {
        // The upper bound also keeps out huge values; a rejected one leaves the delay at 0.
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0 && it->get<double>() <= 1e6)
            f.lateSeconds = it->get<double>();
        else
            Log::Warning(Str(file, ": \"", late, "\" must be a number of seconds from 0 to 1000000; 0 kept"));
    }
    // Announced at load so that a service set to misbehave is not mistaken for a broken one.
    if (f.Any()) {
        Log::Warning(Str(file, ": misbehaving on purpose:", f.neverCallBack ? " neverCallBack" : "",
                         f.callBackTwice ? " callBackTwice" : "", f.lateSeconds > 0 ? " lateSeconds" : "",
                         f.outOfOrder ? " outOfOrder" : "", f.failInit ? " failInit" : ""));
    }
    return f;
}

CallbackFaults CallbackFaults::Load(const std::string& path) {
    const TextFile file = ReadTextFile(path, kMaxFileBytes);
    if (file.status == TextFileStatus::Missing) return {};
    if (!file.Ok()) {
        Log::Warning(Str(path, ": cannot be read (", file.error, "); the service behaves normally"));
        return {};
    }
    nlohmann::ordered_json root;
    std::string why;
    // The reason is empty when the text parsed but is not an object, and then the message
    // describes the value found instead.
    if (!BoundedJson::Parse(file.text, JsonLimits{kMaxFileBytes, 32}, root, &why) || !root.is_object()) {
        Log::Warning(Str(path, ": not a JSON object (", why.empty() ? BoundedJson::Describe(root) : why,
                         "); the service behaves normally"));
        return {};
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!IsMember(it.key(), ""))
            Log::Warning(Str(path, ": unknown member \"", BoundedJson::Shorten(it.key(), 80), "\" ignored"));
    return Read(root, path, "");
}

bool CallbackFaults::IsMember(const std::string& key, const std::string& prefix) {
    if (key == prefix + "lateSeconds") return true;
    for (const char* b : kBools)
        if (key == prefix + b) return true;
    return false;
}

// Applies the faults to one result; failInit is not consulted here.
void FaultyDelivery::Deliver(double delaySeconds, std::function<void()> fn) {
    if (faults_.neverCallBack) return;
    double at = delaySeconds + faults_.lateSeconds;
    // The counter moves only under outOfOrder, and the first result is held. Two results due at
    // 0.5 s, with no lateness, run at 2.0 s and 0.5 s, so the second overtakes the first.
    if (faults_.outOfOrder && (count_++ % 2) == 0) at += CallbackFaults::kOutOfOrderHoldSeconds;
    // A local copy lets the callback check liveness without capturing this object.
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    };
    timers_.After(at, guarded);
    // The second call is a separate timer due at the same moment, with its own liveness check.
    if (faults_.callBackTwice) timers_.After(at, guarded);
}

}  // namespace hideout
