#pragma once
// Listener lists: ordered callback lists that tolerate changes while they are being raised.
//
// A callback needs an identity so the same listener can be found again by Contains/Remove/Add.
// Callback<Args...> carries one, made in one of three ways:
//   Callback<int>::Member(this, &Hud::OnCoins)  - object + member function: building it again
//                                                 later gives an equal callback
//   Callback<int>(this, [this](int n) {...})    - a key pointer of your choice + any callable;
//                                                 equal to every callback with the same key
//   Callback<int>(&FreeFunction)                - a free function, identified by its address
//   Callback<int>([](int n) {...})              - a lambda alone: a fresh identity; keep the
//                                                 Callback (Add returns it) to remove it later
//
//   OneListener<int> coinsChanged;
//   coinsChanged.Add(Callback<int>::Member(this, &Hud::OnCoins));
//   coinsChanged.Invoke(12);
//   coinsChanged.Remove(Callback<int>::Member(this, &Hud::OnCoins));
//
// Rules: Add of a listener already in the list moves it to the end (unless it is the only one);
// Remove empties its slot; Invoke calls the slots present when it began, in order, skipping
// emptied ones, and then compacts the list. So a listener added while the list is raised is not
// called in that raise, and one removed before its turn is not called.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace hideout {

template <class... Args>
class Callback {
public:
    using Function = std::function<void(Args...)>;

    Callback() = default;
    // Keyed: equal to any callback with the same key.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    Callback(const void* key, F&& f) : fn_(std::forward<F>(f)), key_(key) {}
    // A free function, identified by its address.
    Callback(void (*f)(Args...)) : fn_(f) {
        static_assert(sizeof(f) <= sizeof(Bytes));
        std::memcpy(bytes_.data(), &f, sizeof(f));
        kind_ = 2;
    }
    // Any other callable: a fresh identity.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, void (*)(Args...)> &&
                                                !std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(F&& f) : fn_(std::forward<F>(f)), serial_(NextSerial()) {}

    // Object + member function (of the object's class or one of its bases).
    template <class C, class M, class = std::enable_if_t<std::is_base_of_v<M, C>>>
    static Callback Member(C* object, void (M::*method)(Args...)) {
        Callback c;
        if (!object || !method) return c;
        M* base = object;
        c.fn_ = [base, method](Args... args) { (base->*method)(std::forward<Args>(args)...); };
        c.SetMemberIdentity(base, method);  // the base address: the same however it was reached
        return c;
    }
    template <class C, class M, class = std::enable_if_t<std::is_base_of_v<M, C>>>
    static Callback Member(const C* object, void (M::*method)(Args...) const) {
        Callback c;
        if (!object || !method) return c;
        const M* base = object;
        c.fn_ = [base, method](Args... args) { (base->*method)(std::forward<Args>(args)...); };
        c.SetMemberIdentity(base, method);  // the base address: the same however it was reached
        return c;
    }

    explicit operator bool() const { return bool(fn_); }
    void operator()(Args... args) const {
        if (fn_) fn_(std::forward<Args>(args)...);
    }
    // Same identity (the functions themselves are not compared).
    bool operator==(const Callback& o) const {
        return kind_ == o.kind_ && key_ == o.key_ && serial_ == o.serial_ && bytes_ == o.bytes_;
    }

private:
    using Bytes = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class P>
    void SetMemberIdentity(const void* object, P method) {
        static_assert(sizeof(method) <= sizeof(Bytes), "member function pointer too large");
        key_ = object;
        std::memcpy(bytes_.data(), &method, sizeof(method));
        kind_ = 1;
    }
    static uint64_t NextSerial() {
        static uint64_t next = 0;  // main thread only, like the lists
        return ++next;
    }

    Function fn_;
    const void* key_ = nullptr;
    uint64_t serial_ = 0;
    Bytes bytes_{};
    int kind_ = 0;  // 0 keyed or lambda, 1 member, 2 free function
};

// The list itself; F is the callback type (a Callback<...>). Enumeration yields the slots in
// order, emptied ones included (as null pointers).
template <class F>
class BaseOneListener {
public:
    using Slot = std::shared_ptr<const F>;
    virtual ~BaseOneListener() = default;

    // Appends `action`, or moves it to the end when it is already listed (and not alone). Returns
    // the callback so a lambda's identity can be kept for Remove.
    F Add(F action) {
        if (!action) return action;
        for (auto& slot : _list)
            if (slot && *slot == action) {
                if (_count == 1) return action;
                slot.reset();
                _list.push_back(std::make_shared<const F>(action));
                return action;
            }
        _list.push_back(std::make_shared<const F>(action));
        ++_count;
        return action;
    }
    void Remove(const F& action) {
        for (auto& slot : _list)
            if (slot && *slot == action) {
                slot.reset();
                --_count;
                return;
            }
    }
    void RemoveAll() {
        _list.clear();
        _count = 0;
    }
    bool Contains(const F& action) const {
        for (auto& slot : _list)
            if (slot && *slot == action) return true;
        return false;
    }
    int Count() const { return _count; }

    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }
    size_t SlotCount() const { return _list.size(); }

protected:
    template <class... A>
    void Raise(A&&... args) {
        if (_count == 0) return;
        const size_t n = _list.size();
        for (size_t i = 0; i < n && i < _list.size(); ++i) {
            Slot slot = _list[i];  // held: the callback may empty its own slot
            if (slot) (*slot)(args...);
        }
        if (size_t(_count) != _list.size())
            for (size_t i = _list.size(); i-- > 0;)
                if (!_list[i]) _list.erase(_list.begin() + std::ptrdiff_t(i));
    }

    std::vector<Slot> _list;
    int _count = 0;
};

template <class... Args>
class OneListener : public BaseOneListener<Callback<Args...>> {
public:
    using CallbackType = Callback<Args...>;
    void Invoke(Args... args) { this->Raise(args...); }
};

}  // namespace hideout
