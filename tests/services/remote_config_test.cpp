/*
 * Checks a remote configuration that is served from JSON files, with no server involved. Rc()
 * installs the services and sets the defaults, Fetch() runs one fetch to its end by stepping the
 * world, and ActivateAsync() then puts the fetched values in force. Between them the tests cover
 * where the values come from, which outcomes count as failures, and which values are dropped in
 * favour of the default.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/services/local_remote_config.h"
#include "engine/services/services.h"
#include "services_test_util.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class RemoteConfigTest : public TestWorld {
protected:
    // The services, with the shipped values looked for in shipped_ (empty unless a test writes
    // there) rather than in the game's content.
    RemoteConfigService& Rc() {
        // The result belongs to the current world, so a test that calls TearDown() and SetUp() has
        // to call this again and drop the old reference.
        ServicesOptions options;
        options.shippedRemoteConfigPath = shipped_.File("remote_config.json");
        auto& rc = Services::Install(W(), options).RemoteConfig();
        // These defaults are what the tests fall back to: an interval of 30 after a fetch means
        // that no fetched interval was applied.
        nlohmann::ordered_json d;
        d["interval"] = 30;
        d["threshold"] = 0.01;
        d["levels"] = "3|10|20";
        rc.SetDefaults(d);
        return rc;
    }
    // Returns how the task ended, or an empty optional if the callback did not run. ASSERT_TRUE on
    // it therefore proves that the fetch finished, not that it succeeded.
    std::optional<FetchTaskResult> Fetch(RemoteConfigService& rc) {
        std::optional<FetchTaskResult> result;
        // The callback writes to a local of this function, so the fetch has to finish within the
        // second stepped below.
        rc.FetchAsync(0, [&](FetchTaskResult r) { result = r; });
        EXPECT_FALSE(result) << "a fetch never completes in the frame it was asked for";
        StepSeconds(1.0);
        return result;
    }
    TempDir shipped_;
};

TEST_F(RemoteConfigTest, FetchOutcomesFollowTheFile) {
    struct Case {
        const char* file;  // nullptr: no file
        FetchTaskResult task;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    // The "_fetch" member of the file picks the outcome to imitate. Task result and status are
    // separate: "pending" completes the task but leaves the status Pending, and "canceled" ends it
    // as Canceled with the status Failure.
    const Case cases[] = {
        {R"({"interval": 12})", FetchTaskResult::Completed, LastFetchStatus::Success, FetchFailureReason::None},
        {R"({"_fetch": "failure", "interval": 12})", FetchTaskResult::Faulted, LastFetchStatus::Failure,
         FetchFailureReason::Error},
        {R"({"_fetch": "error"})", FetchTaskResult::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
        {R"({"_fetch": "throttled", "interval": 12})", FetchTaskResult::Faulted, LastFetchStatus::Failure,
         FetchFailureReason::Throttled},
        {R"({"_fetch": "pending", "interval": 12})", FetchTaskResult::Completed, LastFetchStatus::Pending,
         FetchFailureReason::None},
        {R"({"_fetch": "canceled"})", FetchTaskResult::Canceled, LastFetchStatus::Failure, FetchFailureReason::Error},
        {"{ not json", FetchTaskResult::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
        {nullptr, FetchTaskResult::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},  // none shipped
    };
    for (const Case& c : cases) {
        // Each row gets a fresh world, so values activated by one row cannot carry over to the
        // next.
        TearDown();
        SetUp();
        if (c.file) WriteText(dataDir_.File("remote_config.json"), c.file);
        // For the row without a file this removes what the previous row wrote. For the others it
        // names a file that no row creates, so nothing happens.
        std::remove(dataDir_.File(c.file ? "none" : "remote_config.json").c_str());
        auto& rc = Rc();
        const auto result = Fetch(rc);
        ASSERT_TRUE(result) << (c.file ? c.file : "no file");
        EXPECT_EQ(*result, c.task) << (c.file ? c.file : "no file");
        EXPECT_EQ(rc.Info().lastFetchStatus, c.status) << (c.file ? c.file : "no file");
        EXPECT_EQ(rc.Info().lastFetchFailureReason, c.reason) << (c.file ? c.file : "no file");
        rc.ActivateAsync();
        // Only a successful fetch changes the value. The throttled and pending rows also hold an
        // interval of 12, and yet 30 must remain.
        const int64_t expected = c.status == LastFetchStatus::Success ? 12 : 30;
        EXPECT_EQ(rc.GetLong("interval"), expected) << (c.file ? c.file : "no file");
        if (c.reason == FetchFailureReason::Throttled) {
            EXPECT_FALSE(rc.Info().throttledEndTime.empty());
        }
    }
}

// The values shipped with the game serve when the data directory has no file of its own; a file
// there overrides them, and a broken file fails the fetch whichever it is.
TEST_F(RemoteConfigTest, TheShippedValuesServeWhenTheDataDirectoryHasNone) {
    const struct {
        const char* data;     // nullptr: none
        const char* shipped;  // nullptr: none
        bool fetched;
        int64_t interval;  // in force afterwards (30: the default)
    } cases[] = {
        {nullptr, R"({"interval": 12})", true, 12},
        {R"({"interval": 20})", R"({"interval": 12})", true, 20},
        {R"({"levels": "4"})", R"({"interval": 12})", true, 30},  // the data file replaces, not amends
        {"{ torn", R"({"interval": 12})", false, 30},
        {nullptr, "{ torn", false, 30},
        {R"({"_fetch": "failure"})", R"({"interval": 12})", false, 30},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.data ? c.data : "-") + " over " + (c.shipped ? c.shipped : "-");
        TearDown();
        SetUp();
        // Both directories outlast a single row, so both files are cleared before the row writes
        // its own.
        std::remove(dataDir_.File("remote_config.json").c_str());
        std::remove(shipped_.File("remote_config.json").c_str());
        if (c.data) WriteText(dataDir_.File("remote_config.json"), c.data);
        if (c.shipped) WriteText(shipped_.File("remote_config.json"), c.shipped);
        auto& rc = Rc();
        const auto result = Fetch(rc);
        ASSERT_TRUE(result) << what;
        // Compared as a yes or no: for a row expected to fail, any result other than Completed
        // will do.
        EXPECT_EQ(*result == FetchTaskResult::Completed, c.fetched) << what;
        rc.ActivateAsync();
        EXPECT_EQ(rc.GetLong("interval"), c.interval) << what;
    }
}

TEST_F(RemoteConfigTest, FetchedValuesApplyOnlyAfterActivation) {
    // The zeros show that a fetched 0 is a real value and does not fall back to 30 or 0.01.
    // "extra" has no default, and is still readable once activated.
    WriteText(dataDir_.File("remote_config.json"),
              R"({"interval": 0, "threshold": 0, "levels": "5|15|30", "extra": "x"})");
    auto& rc = Rc();
    ASSERT_TRUE(Fetch(rc));
    EXPECT_EQ(rc.GetLong("interval"), 30);
    bool changed = false;
    // The new values can be read as soon as this call returns, but its callback is given two
    // frames to arrive before it is checked.
    rc.ActivateAsync([&](bool c) { changed = c; });
    EXPECT_EQ(rc.GetLong("interval"), 0);
    EXPECT_DOUBLE_EQ(rc.GetDouble("threshold"), 0.0);
    EXPECT_EQ(rc.GetString("levels"), "5|15|30");
    EXPECT_EQ(rc.GetString("extra"), "x");
    StepFrames(2);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(rc.Info().fetchTime.empty());
}

TEST_F(RemoteConfigTest, AValueOfTheWrongTypeIsDroppedAndItsDefaultStays) {
    // One mismatch of each kind: text for a whole number, a boolean for a fraction, a number for
    // text.
    WriteText(dataDir_.File("remote_config.json"), R"({"interval": "soon", "threshold": true, "levels": 7})");
    auto& rc = Rc();
    // The count may already include earlier problems, so the check is for a rise of at least
    // three, one for each bad value.
    const int problems = Log::ProblemCount();
    ASSERT_TRUE(Fetch(rc));
    rc.ActivateAsync();
    EXPECT_GE(Log::ProblemCount(), problems + 3);
    EXPECT_EQ(rc.GetLong("interval"), 30);
    EXPECT_DOUBLE_EQ(rc.GetDouble("threshold"), 0.01);
    EXPECT_EQ(rc.GetString("levels"), "3|10|20");
}

TEST_F(RemoteConfigTest, ATextPastTheLimitOrAFilePastItsBoundsLeavesTheDefaults) {
    auto& rc = Rc();
    // One byte over the limit. Only this value is dropped: the fetch still succeeds and the
    // interval beside it becomes 12.
    const std::string big(LocalRemoteConfig::kMaxStringBytes + 1, '7');
    WriteText(dataDir_.File("remote_config.json"), R"({"interval": 12, "levels": ")" + big + "\"}");
    ASSERT_TRUE(Fetch(rc));
    rc.ActivateAsync();
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(rc.GetLong("interval"), 12);
    EXPECT_EQ(rc.GetString("levels"), "3|10|20");
    // Nested past the limit, or larger than any configuration: refused whole, the fetch fails.
    for (const std::string& text : {R"({"interval": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
                                    R"({"interval": 40, "pad": ")" + std::string(LocalRemoteConfig::kMaxFileBytes, ' ') +
                                        "\"}"}) {
        // The first text nests 100000 arrays; the second passes kMaxFileBytes because the JSON
        // around the padding adds to it. The 12 comes from the activation above, so a failed fetch
        // does not put the default of 30 back either.
        WriteText(dataDir_.File("remote_config.json"), text);
        ASSERT_TRUE(Fetch(rc));
        EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(rc.GetLong("interval"), 12) << "the values in force stay";
    }
}

}  // namespace
}  // namespace hideout::test
