/*
 * Serves configuration values from a local JSON file through three layers: defaults, the last
 * fetched set and the active set. FetchAsync reads the file for its delay and faults, and
 * CompleteFetch reads it again later for the outcome and the values, so an edit made between the
 * two shows up in the values. Accepted values wait in the fetched set until ActivateAsync copies
 * them to the active one. The getters go through Find, which looks in the active set first and
 * then in the defaults, and convert whatever type they meet.
 */
#include "engine/services/local_remote_config.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/bounded_json.h"
#include "engine/core/log.h"
#include "engine/core/text_file.h"
#include "engine/services/callback_faults.h"
#include "engine/services/service_timers.h"

namespace hideout {

namespace {

using ojson = nlohmann::ordered_json;

// Formats in UTC; gmtime_r fills the local tm instead of a shared static one. A time of 0 gives
// "1970-01-01 00:00:00".
std::string UtcText(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// A fetched value is kept only if it can be read as the type of its default.
bool SameKind(const ojson& def, const ojson& v) {
    // A whole-valued float passes for an integer default: 3.0 is accepted for 3, while 3.5 is
    // refused. In the other direction, a float default takes any finite number, integers included.
    if (def.is_number_integer())
        return v.is_number_integer() || (v.is_number_float() && std::isfinite(v.get<double>()) &&
                                         std::floor(v.get<double>()) == v.get<double>());
    if (def.is_number()) return v.is_number() && std::isfinite(v.get<double>());
    if (def.is_boolean()) return v.is_boolean();
    if (def.is_string()) return v.is_string();
    // Reached when the default itself is none of the types above, such as null; any plain value is
    // then accepted.
    return !v.is_object() && !v.is_array() && !v.is_null();
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(ServiceTimers& timers, std::string path, std::string shippedPath)
    : timers_(timers), path_(std::move(path)), shippedPath_(std::move(shippedPath)) {}

// Returns a reference to a member, so a caller that needs the path after the paths may have
// changed must copy it. The error_code overload keeps exists from throwing; a failed look counts
// as not there.
const std::string& LocalRemoteConfig::Source() const {
    std::error_code ec;
    if (!path_.empty() && std::filesystem::exists(path_, ec)) return path_;
    if (!shippedPath_.empty() && std::filesystem::exists(shippedPath_, ec)) return shippedPath_;
    return path_;
}

void LocalRemoteConfig::SetDefaults(const ojson& defaults) {
    if (!defaults.is_object()) {
        Log::Warning("remote config: defaults must be an object of key -> value; ignored");
        return;
    }
    // Merges key by key: a repeated key takes the new default, and keys from earlier calls stay.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) defaults_[it.key()] = it.value();
}

bool LocalRemoteConfig::ReadRoot(const std::string& path, ojson& root, std::string* why) const {
    const TextFile file = ReadTextFile(path, kMaxFileBytes);
    // Leaves `why` untouched, so a caller can tell a missing file from a broken one only if it
    // passes in an empty string.
    if (file.status == TextFileStatus::Missing) return false;
    std::string problem;
    if (!file.Ok())
        problem = "cannot be read (" + file.error + ")";
    else if (!BoundedJson::Parse(file.text, JsonLimits{kMaxFileBytes, kMaxDepth}, root, &problem))
        problem = "not a JSON object (" + problem + ")";
    else if (!root.is_object())
        problem = "not a JSON object (" + BoundedJson::Describe(root) + ")";
    if (why) *why = problem;
    return problem.empty();
}

// The cache time is ignored: every call schedules a fetch that reads the file.
void LocalRemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/, std::function<void(FetchTaskResult)> onDone) {
    // The outcome, latency and misbehaviour are decided by the file as it is at fetch time.
    double latency = 0.3;
    CallbackFaults faults;
    // Problems with the file itself are reported when the fetch completes.
    const std::string& path = Source();
    if (ojson root; ReadRoot(path, root, nullptr)) {
        auto l = root.find("_latencySeconds");
        if (l != root.end()) {
            if (l->is_number() && std::isfinite(l->get<double>()) && l->get<double>() >= 0)
                latency = l->get<double>();
            else
                Log::Warning(Str(path, ": \"_latencySeconds\" must be a number >= 0; 0.3 s used"));
        }
        faults = CallbackFaults::Read(root, path, "_");
    }
    // Set before Deliver so that this fetch runs under its own faults. When the file could not be
    // read, default-built faults replace those of an earlier fetch.
    delivery_.SetFaults(faults);
    if (faults.failInit) {
        // The path is captured by value, because the member it refers to may change before this
        // runs.
        delivery_.Deliver(latency, [this, path, onDone = std::move(onDone)] {
            Log::Warning(Str(path, ": the remote configuration service did not start (failInit); the fetch fails"));
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
            if (onDone) onDone(FetchTaskResult::Faulted);
        });
        return;
    }
    delivery_.Deliver(latency, [this, onDone = std::move(onDone)] { CompleteFetch(onDone); });
}

void LocalRemoteConfig::CompleteFetch(std::function<void(FetchTaskResult)> onDone) {
    auto finish = [&](FetchTaskResult r) {
        if (onDone) onDone(r);
    };
    // Info is updated before the callback runs, so `onDone` can read the reason for the failure.
    auto fail = [&](FetchFailureReason reason, FetchTaskResult r) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = reason;
        finish(r);
    };

    const std::string& path = Source();
    ojson root;
    std::string why;
    if (!ReadRoot(path, root, &why)) {
        if (why.empty())
            Log::Info(Str("remote config: no file (", path_.empty() ? "no data directory" : path_,
                          shippedPath_.empty() ? "" : ", nor the shipped " + shippedPath_, "); the fetch fails"));
        else
            Log::Warning(Str(path, ": ", why, "; the fetch fails and the values in force stay"));
        return fail(FetchFailureReason::Error, FetchTaskResult::Faulted);
    }

    std::string outcome = "success";
    if (auto f = root.find("_fetch"); f != root.end()) {
        if (f->is_string())
            outcome = f->get<std::string>();
        else
            Log::Warning(Str(path, ": \"_fetch\" must be a string; \"success\" used"));
    }
    if (outcome == "failure" || outcome == "error") return fail(FetchFailureReason::Error, FetchTaskResult::Faulted);
    if (outcome == "canceled") return fail(FetchFailureReason::Error, FetchTaskResult::Canceled);
    if (outcome == "throttled") {
        double seconds = 3600;
        if (auto t = root.find("_throttleSeconds"); t != root.end()) {
            if (t->is_number() && std::isfinite(t->get<double>()) && t->get<double>() >= 0)
                seconds = t->get<double>();
            else
                Log::Warning(Str(path, ": \"_throttleSeconds\" must be a number >= 0; 3600 used"));
        }
        // The cap keeps the conversion to an integer time in range: 60 is used as it is, but 1e300
        // becomes 3.15e9.
        info_.throttledEndTime =
            UtcText(std::time(nullptr) + static_cast<std::time_t>(seconds < 3.15e9 ? seconds : 3.15e9));
        return fail(FetchFailureReason::Throttled, FetchTaskResult::Faulted);
    }
    // No values are taken: the fetched set stays as it was, and the task reports Completed
    // although Info says Pending.
    if (outcome == "pending") {
        info_.lastFetchStatus = LastFetchStatus::Pending;
        info_.lastFetchFailureReason = FetchFailureReason::None;
        return finish(FetchTaskResult::Completed);
    }
    if (outcome != "success") {
        Log::Warning(Str(path, ": \"_fetch\" \"", outcome,
                         "\" is not success, failure, error, throttled, pending or canceled; success used"));
    }

    // Starts from an empty set instead of merging, so a key removed from the file falls back to
    // its default after the next activation.
    fetched_ = ojson::object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;  // outcome and misbehaviour controls
        auto def = defaults_.find(it.key());
        if (def != defaults_.end() && !SameKind(*def, it.value())) {
            Log::Warning(Str(path, ": \"", BoundedJson::Shorten(it.key(), 80), "\" has the wrong type (",
                             BoundedJson::Describe(it.value()), "); its default stays"));
            continue;
        }
        // SameKind has already refused these for keys that have a default, so this catches keys
        // without one.
        if (it.value().is_object() || it.value().is_array() || it.value().is_null()) {
            Log::Warning(Str(path, ": \"", BoundedJson::Shorten(it.key(), 80),
                             "\" must be a number, boolean or string; ignored"));
            continue;
        }
        if (it.key().size() > kMaxKeyBytes) {
            Log::Warning(Str(path, ": a key of ", it.key().size(), " bytes (\"", BoundedJson::Shorten(it.key(), 40),
                             "\") is longer than the limit of ", kMaxKeyBytes, "; ignored"));
            continue;
        }
        // The limit counts bytes, not characters, and get_ref measures the text without copying
        // it.
        if (it.value().is_string() && it.value().get_ref<const std::string&>().size() > kMaxStringBytes) {
            // Values are cached and logged by the game: a huge one would be repeated with every save.
            Log::Warning(Str(path, ": \"", it.key(), "\" is ", BoundedJson::Describe(it.value(), 40),
                             ", longer than the limit of ", kMaxStringBytes, " bytes; its default stays"));
            continue;
        }
        fetched_[it.key()] = it.value();
    }
    hasFetched_ = true;
    fetchedFrom_ = path;
    Log::Info(Str("remote config: fetched from ", path));
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::None;
    info_.fetchTime = UtcText(std::time(nullptr));
    finish(FetchTaskResult::Completed);
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool)> onDone) {
    // Compared before the copy below, which would make both sets equal. Activating again without a
    // new fetch therefore reports false, as does activating before any fetch has succeeded.
    const bool changed = hasFetched_ && fetched_ != active_;
    if (hasFetched_) {
        active_ = fetched_;
        activeFrom_ = fetchedFrom_;
    }
    // The new values are already in force here; only the notice is delivered later.
    delivery_.Deliver(0.0, [changed, onDone = std::move(onDone)] {
        if (onDone) onDone(changed);
    });
}

// The pointer leads into one of the two sets, so it must be used before SetDefaults or
// ActivateAsync changes them.
const ojson* LocalRemoteConfig::Find(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &*it;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &*it;
    return nullptr;
}

bool LocalRemoteConfig::HasKey(const std::string& key) const { return Find(key) != nullptr; }

int64_t LocalRemoteConfig::GetLong(const std::string& key) const {
    const ojson* v = Find(key);
    if (!v) return 0;
    // Numbers beyond the 64-bit range read as its nearest end (a cast would wrap or be undefined).
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    auto clamped = [&](auto value, int64_t to) {
        Log::Warning(Str(activeFrom_.empty() ? "remote config" : activeFrom_, ": \"", key, "\" = ", value,
                         " is outside the 64-bit range; ", to, " used"));
        return to;
    };
    // Tested before is_number_integer, which is also true for unsigned values.
    // 9223372036854775808, one above the signed maximum, is clamped here.
    if (v->is_number_unsigned()) {
        const uint64_t u = v->get<uint64_t>();
        return u > uint64_t(kMax) ? clamped(u, kMax) : int64_t(u);
    }
    if (v->is_number_integer()) return v->get<int64_t>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d)) return 0;
        // This constant is 2^63 as a double. The signed maximum, 2^63 - 1, has no exact double,
        // hence >= here; -2^63 does fit, so the lower test is a strict <. Values in between lose
        // their fraction towards zero: -2.7 gives -2.
        if (d >= 9.2233720368547758e18) return clamped(d, kMax);
        if (d < -9.2233720368547758e18) return clamped(d, kMin);
        return static_cast<int64_t>(d);
    }
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) {
        // The whole text must be a number: "12" gives 12, but "12abc" stops after 2 of 5
        // characters and gives 0. stoll throws on empty or out-of-range text, which also ends as
        // 0.
        try {
            size_t used = 0;
            const std::string s = v->get<std::string>();
            const long long n = std::stoll(s, &used);
            return used == s.size() ? n : 0;
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

double LocalRemoteConfig::GetDouble(const std::string& key) const {
    const ojson* v = Find(key);
    if (!v) return 0.0;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1.0 : 0.0;
    // Same whole-text rule as GetLong: "1.5" gives 1.5, and "1.5x" gives 0.0.
    if (v->is_string()) {
        try {
            size_t used = 0;
            const std::string s = v->get<std::string>();
            const double d = std::stod(s, &used);
            return used == s.size() ? d : 0.0;
        } catch (...) {
            return 0.0;
        }
    }
    return 0.0;
}

std::string LocalRemoteConfig::GetString(const std::string& key) const {
    const ojson* v = Find(key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
    if (v->is_number_integer()) return std::to_string(v->get<int64_t>());
    // Only floats get this far. dump writes 1.5 as "1.5", where std::to_string would give
    // "1.500000".
    if (v->is_number()) return v->dump();
    return {};
}

}  // namespace hideout
