#pragma once
// PhoneServices: what the game asks of the phone's operating system: a short toast, opening a web
// or store page (never through a shell), a device identifier, and network reachability.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace hideout {

class ServiceTimers;

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalArea };

class PhoneServices {
public:
    static constexpr double kToastSeconds = 2.0;  // [s] how long a toast stays on screen
    static constexpr double kReapSeconds = 0.5;   // [s] between looks for exited page openers

    // `deviceIdPath`: file that keeps the device identifier; `allowSpawn` false (headless) only
    // logs page openings.
    PhoneServices(ServiceTimers& timers, std::string deviceIdPath, bool allowSpawn);
    ~PhoneServices();
    PhoneServices(const PhoneServices&) = delete;
    PhoneServices& operator=(const PhoneServices&) = delete;

    // Logs `text` and raises toastShown; the screens draw it for kToastSeconds.
    void ShowToast(const std::string& text);
    Event<const std::string&> toastShown;
    // The toast text while one is on screen, else "".
    const std::string& CurrentToast() const;

    // Opens an http(s) or market/store address with the desktop's opener (argument vector, no
    // shell). Any other scheme, or an address with a character no address may hold, is refused
    // with a log line. False when refused or the opener could not start. Exited openers are
    // reaped on a later frame.
    bool OpenUrl(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);
    const std::string& LastOpenedUrl() const { return lastOpenedUrl_; }
    void SetAllowSpawn(bool allow) { allowSpawn_ = allow; }

    // A random identifier made on first use and kept in the data directory.
    const std::string& DeviceIdentifier();

    NetworkReachability Reachability() const { return reachability_; }
    bool IsNetworkReachable() const { return reachability_ != NetworkReachability::NotReachable; }
    void SetReachability(NetworkReachability r) { reachability_ = r; }
    void SetNetworkReachable(bool reachable) {
        reachability_ = reachable ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
    }

private:
    void ReapChildren();
    void ScheduleReap();

    ServiceTimers& timers_;
    std::vector<int> children_;  // opener processes not yet reaped
    std::string deviceIdPath_;
    bool allowSpawn_;
    std::string deviceId_;
    std::string toast_;
    double toastUntil_ = -1.0;
    std::string lastOpenedUrl_;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // guards scheduled reaps
};

}  // namespace hideout
