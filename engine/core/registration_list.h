#pragma once
// RegistrationList: the items a system keeps (renderers, particle systems, animators) in a fixed
// order, with constant-time removal, for systems that walk them every frame and lose hundreds at a
// level change. Each item carries a RegistrationSlot (its place in the order and in the list);
// removing one leaves a hole that walks skip, and the holes are closed up together once they make
// up half the list (never during a walk), so a removal costs O(1) amortised and a walk stays
// proportional to what is listed.
//
// Insert puts an item back at the place its order gives it (its old hole when still there, else
// the end for the newest, else a binary search), so a system whose items come and go keeps the
// order they first registered in; Append gives the item a new order at the end.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace hideout {

struct RegistrationSlot {
    static constexpr uint32_t kNone = ~uint32_t(0);
    uint64_t order = 0;      // place in the order; 0 = none given yet
    uint32_t index = kNone;  // entry in the list, kNone when not listed
};

template <class T, RegistrationSlot T::*Slot>
class RegistrationList {
public:
    // Gives `item` its place in the order, once (later calls keep the first).
    void Assign(T* item) {
        RegistrationSlot& s = item->*Slot;
        if (s.order == 0) s.order = nextOrder_++;
    }
    bool Contains(const T* item) const { return (item->*Slot).index != RegistrationSlot::kNone; }

    // Lists `item` at its place in the order (assigning one when it has none). No-op when listed.
    void Insert(T* item) {
        Assign(item);
        RegistrationSlot& s = item->*Slot;
        if (s.index != RegistrationSlot::kNone) return;
        ++live_;
        if (entries_.empty() || entries_.back().order < s.order) {
            s.index = uint32_t(entries_.size());
            entries_.push_back({s.order, item});
            return;
        }
        auto at = std::lower_bound(entries_.begin(), entries_.end(), s.order,
                                   [](const Entry& e, uint64_t order) { return e.order < order; });
        if (at != entries_.end() && at->order == s.order) {  // its own hole
            --holes_;
            at->item = item;
            s.index = uint32_t(at - entries_.begin());
            return;
        }
        const size_t pos = size_t(at - entries_.begin());
        entries_.insert(at, Entry{s.order, item});
        Renumber(pos);
    }
    // Lists `item` last, with a new order. No-op when listed.
    void Append(T* item) {
        if (Contains(item)) return;
        (item->*Slot).order = nextOrder_++;
        Insert(item);
    }
    // Unlists `item` (no-op when not listed). Its order stays, for Insert.
    void Remove(T* item) {
        RegistrationSlot& s = item->*Slot;
        if (s.index == RegistrationSlot::kNone) return;
        entries_[s.index].item = nullptr;
        s.index = RegistrationSlot::kNone;
        --live_;
        ++holes_;
        if (walks_ == 0 && holes_ >= 16 && holes_ * 2 >= entries_.size()) Compact();
    }

    size_t Size() const { return live_; }
    bool Empty() const { return live_ == 0; }

    // Calls f(T*) for each listed item in order. Items removed during the walk are skipped; items
    // listed during it are visited when they land behind the one being visited (as Append's do),
    // so f must not Insert an item ahead of it.
    template <class F>
    void ForEach(F&& f) {
        ++walks_;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (T* item = entries_[i].item) f(item);
        --walks_;
        if (walks_ == 0 && holes_ >= 16 && holes_ * 2 >= entries_.size()) Compact();
    }
    // Appends the listed items, in order, to `out`.
    void CopyTo(std::vector<T*>& out) const {
        for (const Entry& e : entries_)
            if (e.item) out.push_back(e.item);
    }

    // Closes every hole now (not during a walk).
    void Compact() {
        if (walks_ != 0 || holes_ == 0) return;
        size_t n = 0;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].item) entries_[n++] = entries_[i];
        entries_.resize(n);
        holes_ = 0;
        Renumber(0);
    }

private:
    struct Entry {
        uint64_t order;
        T* item;  // nullptr: a hole
    };
    void Renumber(size_t from) {
        for (size_t i = from; i < entries_.size(); ++i)
            if (T* item = entries_[i].item) (item->*Slot).index = uint32_t(i);
    }

    std::vector<Entry> entries_;
    size_t live_ = 0;
    size_t holes_ = 0;
    uint64_t nextOrder_ = 1;
    int walks_ = 0;
};

}  // namespace hideout
