#pragma once
// Event<Args...>: an ordered list of handlers identified by token. Handlers may subscribe or
// unsubscribe (themselves or others) while the event is being raised: a handler added during a
// raise is first called by the next raise, and one removed during a raise is not called after its
// removal. Raising does not allocate.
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
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(h)}));
        return token;
    }
    void Unsubscribe(uint64_t token) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i]->token == token) {
                entries_[i]->token = 0;
                if (raising_ > 0)
                    dirty_ = true;  // compacted when the outermost raise ends
                else
                    entries_.erase(entries_.begin() + std::ptrdiff_t(i));
                return;
            }
    }
    void Clear() {
        for (auto& e : entries_) e->token = 0;
        if (raising_ > 0)
            dirty_ = true;
        else
            entries_.clear();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (e->token) ++n;
        return n;
    }
    void Raise(Args... args) {
        // Ends the raise on every way out, a handler's error included, so the list is compacted.
        struct RaiseScope {
            Event& event;
            explicit RaiseScope(Event& e) : event(e) { ++event.raising_; }
            ~RaiseScope() {
                if (--event.raising_ == 0 && event.dirty_) {
                    std::erase_if(event.entries_, [](const std::shared_ptr<Entry>& e) { return e->token == 0; });
                    event.dirty_ = false;
                }
            }
        } scope(*this);
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            // The local reference keeps the handler alive if it unsubscribes itself or the list
            // grows while it runs.
            std::shared_ptr<Entry> e = entries_[i];
            if (e->token && e->handler) e->handler(args...);
        }
    }

private:
    struct Entry {
        uint64_t token;
        Handler handler;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    uint64_t next_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace hideout
