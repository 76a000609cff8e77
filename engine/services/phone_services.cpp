#include "engine/services/phone_services.h"

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/text_file.h"
#include "engine/services/service_timers.h"

extern char** environ;

namespace hideout {

PhoneServices::PhoneServices(ServiceTimers& timers, std::string deviceIdPath, bool allowSpawn)
    : timers_(timers), deviceIdPath_(std::move(deviceIdPath)), allowSpawn_(allowSpawn) {}

PhoneServices::~PhoneServices() {
    *alive_ = false;
    ReapChildren();
}

void PhoneServices::ReapChildren() {
    std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void PhoneServices::ScheduleReap() {
    // An opener that has exited stays a zombie until waited for: look again until all are gone.
    std::weak_ptr<bool> alive = alive_;
    timers_.After(kReapSeconds, [this, alive] {
        if (alive.expired()) return;
        ReapChildren();
        if (!children_.empty()) ScheduleReap();
    });
}

void PhoneServices::ShowToast(const std::string& text) {
    Log::Info(Str("toast: ", text));
    toast_ = text;
    toastUntil_ = timers_.Now() + kToastSeconds;
    toastShown.Raise(text);
}

const std::string& PhoneServices::CurrentToast() const {
    static const std::string kNone;
    return timers_.Now() < toastUntil_ ? toast_ : kNone;
}

bool PhoneServices::IsOpenableUrl(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    // Only the characters an address may hold (letters, digits, "-._~:/?#[]@!$&'()*+,;=%"): no
    // blanks, controls, quotes, backslashes or backticks reach the opener, whatever it does with them.
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
    for (char c : url)
        if (!std::isalnum(static_cast<unsigned char>(c)) && kAllowed.find(c) == std::string_view::npos) return false;
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.rfind("//", 0) == 0;
    if (scheme == "market" || scheme == "itms-apps") return rest.size() > 2 && rest.rfind("//", 0) == 0;
    return false;
}

bool PhoneServices::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning(Str("open page: refused \"", url, "\" (only http, https and store addresses open)"));
        return false;
    }
    lastOpenedUrl_ = url;
    if (!allowSpawn_) {
        Log::Info(Str("open page (headless, not opened): ", url));
        return true;
    }
    // The address is one argument of the opener: no shell ever sees it.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::Warning(Str("open page: cannot start xdg-open (", std::strerror(rc), ") for ", url));
        return false;
    }
    Log::Info(Str("open page: ", url));
    // Reaped without blocking the frame: the opener hands over to the browser and exits soon.
    const bool wasEmpty = children_.empty();
    children_.push_back(pid);
    ReapChildren();
    if (wasEmpty && !children_.empty()) ScheduleReap();
    return true;
}

const std::string& PhoneServices::DeviceIdentifier() {
    if (!deviceId_.empty()) return deviceId_;
    if (!deviceIdPath_.empty()) {
        // 32 hex digits and a line end; anything much longer is not one, and is not read whole.
        const TextFile file = ReadTextFile(deviceIdPath_, 256);
        if (file.status != TextFileStatus::Missing) {
            const std::string id = file.text.substr(0, file.text.find('\n'));
            bool ok = file.Ok() && id.size() == 32;
            for (char c : id) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
            if (ok) return deviceId_ = id;
            Log::Warning(Str(deviceIdPath_, ": not a device identifier; a new one is made"));
        }
    }
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[gen() & 15];
    deviceId_ = id;
    if (!deviceIdPath_.empty() && !Preferences::WriteFileAtomically(deviceIdPath_, id + "\n", false))
        Log::Warning(Str(deviceIdPath_, ": cannot store the device identifier; it changes next run"));
    return deviceId_;
}

}  // namespace hideout
