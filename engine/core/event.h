#pragma once
// Event<Args...>: an ordered list of handlers identified by token. Raising runs over a snapshot,
// so handlers may subscribe or unsubscribe (themselves or others) while it is being raised;
// one unsubscribed during a raise is not called afterwards in that raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hideout {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    uint64_t Subscribe(Handler h) {
        const uint64_t token = ++next_;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(h), true}));
        return token;
    }
    void Unsubscribe(uint64_t token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->token == token) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
    }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    size_t Count() const { return entries_.size(); }
    void Raise(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->live && e->handler) e->handler(args...);
    }

private:
    struct Entry {
        uint64_t token;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    uint64_t next_ = 0;
};

}  // namespace hideout
