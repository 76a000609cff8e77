/*
 * Checks what an event does when its handlers subscribe, unsubscribe or throw while it is being
 * raised. Handlers record their calls in captured locals, which are then compared with the event's
 * remaining count.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace hideout {
namespace {

TEST(Event, HandlersChangingTheListDuringARaiseAreSafeAndFollowTheRules) {
    Event<int> e;
    std::vector<std::string> calls;
    uint64_t self = 0, later = 0;
    self = e.Subscribe([&](int) {
        calls.push_back("self");
        e.Unsubscribe(self);
        // Enough subscriptions to move the list while this handler runs.
        for (int i = 0; i < 16; ++i) e.Subscribe([&](int) { calls.push_back("added"); });
    });
    e.Subscribe([&](int) {
        calls.push_back("second");
        e.Unsubscribe(later);
    });
    later = e.Subscribe([&](int) { calls.push_back("later"); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "second"}));
    // Three handlers less the two removed, plus the 16 added, which had to wait for the next
    // raise.
    EXPECT_EQ(e.Count(), 17u);
    calls.clear();
    e.Raise(2);
    // Unsubscribing the already removed id again changes nothing.
    EXPECT_EQ(calls.size(), 17u);
    EXPECT_EQ(calls.front(), "second");
}

TEST(Event, AHandlerThatThrowsLeavesTheEventUsable) {
    Event<> e;
    int calls = 0;
    uint64_t gone = e.Subscribe([&] { ++calls; });
    e.Subscribe([&] {
        e.Unsubscribe(gone);
        throw std::runtime_error("handler");
    });
    EXPECT_THROW(e.Raise(), std::runtime_error);
    // The raise ended, so the removal took effect and the list was compacted.
    EXPECT_EQ(e.Count(), 1u);
    // With no raise running, a removal shows in the count at once.
    gone = e.Subscribe([&] { ++calls; });
    e.Unsubscribe(gone);
    EXPECT_EQ(e.Count(), 1u);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hideout
