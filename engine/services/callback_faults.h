#pragma once
// CallbackFaults: the ways a local service can be told to misbehave when it answers, so the game
// can be tried against a provider that never answers, answers twice, late or out of order, or
// never starts. Read from a service's settings file; each member is optional and off by default:
//   "neverCallBack": true    no result ever arrives
//   "callBackTwice": true    every result arrives twice
//   "lateSeconds": S         every result arrives S seconds later than it would
//   "outOfOrder": true       results overtake one another (each odd-numbered one is held back)
//   "failInit": true         the service never becomes ready
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace hideout {

class ServiceTimers;

struct CallbackFaults {
    bool neverCallBack = false;
    bool callBackTwice = false;
    double lateSeconds = 0.0;
    bool outOfOrder = false;
    bool failInit = false;

    // How long an odd-numbered result is held back under outOfOrder.
    static constexpr double kOutOfOrderHoldSeconds = 1.5;

    // Reads the members named `prefix` + the names above (e.g. "_neverCallBack" with prefix "_");
    // a member of the wrong type or range is logged with the file and kept at its default.
    static CallbackFaults Read(const nlohmann::ordered_json& root, const std::string& file, const std::string& prefix);
    // A service's own settings file of these members (analytics.json): missing means a
    // well-behaved service; a file that cannot be read, is past the size and nesting limits or is
    // not an object is logged and changes nothing; unknown members are logged and ignored.
    static CallbackFaults Load(const std::string& path);
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    bool Any() const { return neverCallBack || callBackTwice || lateSeconds > 0.0 || outOfOrder || failInit; }
    // True for a member name Read understands (so callers can warn of unknown members).
    static bool IsMember(const std::string& key, const std::string& prefix);
};

// Schedules a service's results as its CallbackFaults say: on time, late, twice, never, or with
// every odd-numbered one held back so the next overtakes it. Results stop once `alive` expires.
class FaultyDelivery {
public:
    FaultyDelivery(ServiceTimers& timers, std::weak_ptr<bool> alive) : timers_(timers), alive_(std::move(alive)) {}
    void SetFaults(const CallbackFaults& faults) { faults_ = faults; }
    const CallbackFaults& Faults() const { return faults_; }
    void Deliver(double delaySeconds, std::function<void()> fn);

private:
    ServiceTimers& timers_;
    std::weak_ptr<bool> alive_;
    CallbackFaults faults_;
    uint64_t count_ = 0;
};

}  // namespace hideout
