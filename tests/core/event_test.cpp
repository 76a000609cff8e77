#include "engine/core/event.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(e.Count(), 17u);
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls.size(), 17u);
    EXPECT_EQ(calls.front(), "second");
}

}  // namespace
}  // namespace hideout
