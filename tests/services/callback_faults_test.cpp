// Local services told to misbehave: results that never come, come twice, late or out of order,
// and services that never start.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "engine/services/callback_faults.h"
#include "engine/services/local_analytics.h"
#include "engine/services/service_timers.h"
#include "engine/services/services.h"
#include "services_test_util.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class CallbackFaultsTest : public TestWorld {};

// The fixture has already built a world before the body runs, so each case tears it down and
// builds a new one. The loop ends with a world set up, which leaves one for the framework's own
// TearDown.
TEST_F(CallbackFaultsTest, DeliveryFollowsTheFaults) {
    struct Case {
        const char* json;
        std::vector<int> atOneSecond;  // results arrived after 1 s (two results asked at 0.1 s)
        // The late case asks at 0.1 s and adds 3 s, so its results are due at about 3.1 s: absent
        // after 1 s, present after 5 s. Out of order, the first result is still held at 1 s while
        // the second has passed it.
        std::vector<int> atFiveSeconds;
    };
    const Case cases[] = {
        {"{}", {1, 2}, {1, 2}},
        {R"({"neverCallBack": true})", {}, {}},
        {R"({"callBackTwice": true})", {1, 1, 2, 2}, {1, 1, 2, 2}},
        {R"({"lateSeconds": 3})", {}, {1, 2}},
        {R"({"outOfOrder": true})", {2}, {2, 1}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        ServiceTimers timers(W());
        auto alive = std::make_shared<bool>(true);
        // The delivery shares this token with its owner. Results are passed on only while the
        // owner keeps it, so it has to live through both stepping loops.
        FaultyDelivery d(timers, alive);
        d.SetFaults(CallbackFaults::Read(nlohmann::ordered_json::parse(c.json), "test.json", ""));
        std::vector<int> got;
        d.Deliver(0.1, [&] { got.push_back(1); });
        d.Deliver(0.1, [&] { got.push_back(2); });
        // These timers belong to the test, so it runs them by hand: Step moves the world clock one
        // frame, then RunDue fires what has become due.
        for (double t = 0; t < 1.0; t += 1.0 / 60.0) {
            W().Step(1.0 / 60.0);
            timers.RunDue();
        }
        EXPECT_EQ(got, c.atOneSecond) << c.json;
        for (double t = 0; t < 4.0; t += 1.0 / 60.0) {
            W().Step(1.0 / 60.0);
            timers.RunDue();
        }
        // The list is not cleared between the two checks, so this compares everything since the
        // start, including what had arrived after 1 s.
        EXPECT_EQ(got, c.atFiveSeconds) << c.json;
    }
}

TEST_F(CallbackFaultsTest, ResultsStopWhenTheServiceIsGone) {
    ServiceTimers timers(W());
    auto alive = std::make_shared<bool>(true);
    FaultyDelivery d(timers, alive);
    int calls = 0;
    d.Deliver(0.1, [&] { ++calls; });
    // The result is already scheduled when the token goes, so this covers a service destroyed with
    // answers still on their way. The 30 frames below make 0.5 s, well past the 0.1 s delay, so a
    // count of zero is not just a matter of waiting too briefly.
    alive.reset();
    for (int i = 0; i < 30; ++i) {
        W().Step(1.0 / 60.0);
        timers.RunDue();
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(CallbackFaultsTest, BadMembersAreLoggedAndKeptOff) {
    // With the prefix "_" the fault switches can share a file with ordinary config values. A value
    // of the wrong type leaves its switch off, a negative delay becomes 0, and the valid member
    // beside them is still read.
    const auto f = CallbackFaults::Read(
        nlohmann::ordered_json::parse(R"({"_neverCallBack": "yes", "_lateSeconds": -2, "_callBackTwice": true})"),
        "remote_config.json", "_");
    EXPECT_FALSE(f.neverCallBack);
    EXPECT_EQ(f.lateSeconds, 0.0);
    EXPECT_TRUE(f.callBackTwice);
    EXPECT_TRUE(CallbackFaults::IsMember("_outOfOrder", "_"));
    EXPECT_FALSE(CallbackFaults::IsMember("outOfOrder", "_"));
}

TEST_F(CallbackFaultsTest, RemoteConfigFetchUnderEachFault) {
    struct Case {
        const char* file;
        int callsAfterTenSeconds;
        LastFetchStatus status;
        // The default is 30 and the file says 12, so 30 here means that the fetched value never
        // came into force.
        int64_t interval;  // the value in force after activation on the first result
    };
    const Case cases[] = {
        {R"({"interval": 12, "_neverCallBack": true})", 0, LastFetchStatus::NoFetchYet, 30},
        {R"({"interval": 12, "_callBackTwice": true})", 2, LastFetchStatus::Success, 12},
        {R"({"interval": 12, "_lateSeconds": 6})", 1, LastFetchStatus::Success, 12},
        {R"({"interval": 12, "_failInit": true})", 1, LastFetchStatus::Failure, 30},
        {R"({"interval": 12, "_outOfOrder": true})", 1, LastFetchStatus::Success, 12},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Written before the service is first asked for in this world, so the file is there
        // whenever the service reads it.
        WriteText(dataDir_.File("remote_config.json"), c.file);
        RemoteConfigService& rc = Services::Get(W()).RemoteConfig();
        nlohmann::ordered_json d;
        d["interval"] = 30;
        rc.SetDefaults(d);
        int calls = 0;
        rc.FetchAsync(0, [&](FetchTaskResult) {
            // Only the first result may activate, and only after a successful fetch. The doubled
            // callback therefore counts 2 calls but activates once, and the failed start keeps 30.
            if (++calls == 1 && rc.Info().lastFetchStatus == LastFetchStatus::Success) rc.ActivateAsync();
        });
        StepSeconds(1.0);
        // A delay of 6 s must show nothing after the first second. The 9 s that follow bring the
        // total to ten, enough for the late answer.
        if (std::string(c.file).find("lateSeconds") != std::string::npos) {
            EXPECT_EQ(calls, 0) << "late: " << c.file;
        }
        StepSeconds(9.0);
        EXPECT_EQ(calls, c.callsAfterTenSeconds) << c.file;
        EXPECT_EQ(rc.Info().lastFetchStatus, c.status) << c.file;
        EXPECT_EQ(rc.GetLong("interval"), c.interval) << c.file;
    }
}

TEST_F(CallbackFaultsTest, AnalyticsUnderEachFault) {
    struct Case {
        const char* file;
        int checks;                        // dependency answers after 5 s
        bool available;                    // the first answer, when there is one
        std::vector<std::string> written;  // the events "a", "b", "c" as recorded
    };
    // Under outOfOrder every odd-numbered result is held back: the check's answer and "b".
    const Case cases[] = {
        {"{}", 1, true, {"a", "b", "c"}},
        {R"({"neverCallBack": true})", 0, false, {}},
        {R"({"callBackTwice": true})", 2, true, {"a", "a", "b", "b", "c", "c"}},
        {R"({"lateSeconds": 2})", 1, true, {"a", "b", "c"}},
        {R"({"outOfOrder": true})", 1, true, {"a", "c", "b"}},
        {R"({"failInit": true})", 1, false, {}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        std::remove(dataDir_.File("analytics.jsonl").c_str());  // the data dir outlives each case
        WriteText(dataDir_.File("analytics.json"), c.file);
        AnalyticsService& a = Services::Get(W()).Analytics();
        int checks = 0;
        std::optional<bool> first;
        a.CheckAndFixDependencies([&](bool available, const std::string&) {
            ++checks;
            if (!first) first = available;
        });
        // The events are logged without waiting for the dependency answer, so the check is the
        // first result and "a", "b" and "c" are the second to fourth.
        for (const char* name : {"a", "b", "c"}) a.LogEvent(name);
        StepSeconds(5.0);
        EXPECT_EQ(checks, c.checks) << c.file;
        // The neverCallBack case leaves the optional empty, and reading an empty optional is
        // undefined.
        if (c.checks > 0) {
            EXPECT_EQ(*first, c.available) << c.file;
        }
        std::vector<std::string> written;
        for (const auto& line : ReadJsonLines(dataDir_.File("analytics.jsonl"))) written.push_back(line["name"]);
        EXPECT_EQ(written, c.written) << c.file;
    }
}

}  // namespace
}  // namespace hideout::test
