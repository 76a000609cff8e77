// Rewarded boosters in whole level plays on the real game scene: applied at the set-up in their
// order, each worn off after its own duration, and nothing of them left after a level clear.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "flow/flow_fixture.h"
#include "game/boosters/ignore_wall.h"
#include "game/boosters/invisibility.h"
#include "game/boosters/speed_booster.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker_player_controller.h"
#include "support/trace_capture.h"

namespace hideout::test {
namespace {

struct BoosterEvent {
    std::string kind, target, source, phase;
    double t = 0.0;
};

class BoosterPlay : public FlowFixture {
protected:
    TraceCapture trace_;

    // Reads all trace lines held in memory on every call and keeps the booster events in the order
    // they were written. Fields a line lacks become an empty string or 0, so a wrong line shows up
    // as a failed comparison.
    std::vector<BoosterEvent> Boosters() const {
        std::vector<BoosterEvent> out;
        for (const std::string& line : Trace::Lines()) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("event", "") != "booster") continue;
            out.push_back({j.value("kind", ""), j.value("target", ""), j.value("source", ""), j.value("phase", ""),
                           j.value("t", 0.0)});
        }
        return out;
    }
    static std::vector<std::string> Kinds(const std::vector<BoosterEvent>& events, const char* phase) {
        std::vector<std::string> out;
        for (const BoosterEvent& e : events)
            if (e.phase == phase) out.push_back(e.kind);
        return out;
    }
    // Gives the first match, or -1 if there is none. The trace has to be cleared between plays, or
    // an earlier play's time would be found.
    static double TimeOf(const std::vector<BoosterEvent>& events, const std::string& kind, const char* phase) {
        for (const BoosterEvent& e : events)
            if (e.kind == kind && e.phase == phase) return e.t;
        return -1.0;
    }

    // Sets all three requests, so a false also takes back one left from an earlier play.
    void Request(bool speed, bool ignoreWall, bool invisibility) {
        Flow().boosters.Set(BoosterKind::SpeedUp, speed);
        Flow().boosters.Set(BoosterKind::IgnoreWall, ignoreWall);
        Flow().boosters.Set(BoosterKind::Invisible, invisibility);
    }
    void Start(GameMode mode) {
        if (mode == GameMode::Hide)
            Flow().OnPlayModeHide();
        else
            Flow().OnPlayModeSeek();
    }
    // What a continuation does around the level: end the play, clear it, load it again.
    void ClearAndReload() {
        // The replay flag is set before the clear and the load, and the frame step afterwards lets
        // the new level's objects start before a test uses them.
        Flow().OnGameEnd();
        Flow().isReplay = true;
        Flow().ClearLevel();
        Flow().LoadLevel();
        StepFrames(1);
    }
    bool Passable(const char* own, const char* blocker) {
        const Layers& layers = W().layers;
        // Passable means that physics ignores collisions between the two layers, looked up by name
        // in this world.
        return Physics::Get(W()).GetIgnoreLayerCollision(layers.NameToLayer(own), layers.NameToLayer(blocker));
    }
    float PlayerMultiplier() {
        // Only the steered character carries a player controller, so the hider is asked first and
        // the seeker next. With neither, -1 matches no multiplier the tests expect.
        if (auto* c = HiderAt(0).GetGameObject()->GetComponent<HiderPlayerController>()) return c->speedMultiplier;
        if (auto* c = TheSeeker().GetGameObject()->GetComponent<SeekerPlayerController>()) return c->speedMultiplier;
        return -1.0f;
    }
};

TEST_F(BoosterPlay, RewardedBoostersStartInTheSetUpOrderAndEachEndsAfterItsOwnDuration) {
    struct Case {
        const char* name;
        GameMode mode;
        std::vector<std::string> starts;
    } cases[] = {
        {"hide mode: the player's hider", GameMode::Hide, {"speed", "ignore_wall", "invisible"}},
        {"seek mode: the seeker, which cannot be invisible", GameMode::Seek, {"ignore_wall", "speed"}},
    };
    const double invisibility = Invisibility::Instance()->duration;
    const double ignoreWall = IgnoreWall::Instance()->duration;
    const double speed = SpeedBooster::Instance()->duration;
    // The expected order of the ends rests on these strict inequalities: invisibility shortest,
    // speed longest.
    ASSERT_LT(invisibility, ignoreWall);
    ASSERT_LT(ignoreWall, speed);
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) ClearAndReload();
        first = false;
        // Cleared after the reload, so events written while the old level went away are not
        // counted for this play.
        Trace::ClearMemory();
        Request(true, true, true);
        // All three are requested in seek mode too, to show that invisibility is held back there
        // instead of being started or used up.
        Start(c.mode);
        // Waits for the number of starts only; their order is compared afterwards, so a wrong
        // order fails there and not as a timeout.
        ASSERT_TRUE(StepUntil([&] { return Kinds(Boosters(), "start").size() == c.starts.size(); }, 10.0));
        const std::vector<BoosterEvent> started = Boosters();
        EXPECT_EQ(Kinds(started, "start"), c.starts);
        Character& target = c.mode == GameMode::Hide ? static_cast<Character&>(HiderAt(0)) : TheSeeker();
        EXPECT_TRUE(target.isPlayer);
        for (const BoosterEvent& e : started) {
            EXPECT_EQ(e.source, "reward") << e.kind;
            EXPECT_EQ(e.target, target.GetGameObject()->name) << e.kind;
        }
        EXPECT_FALSE(Flow().boosters.IsGranted(BoosterKind::SpeedUp) ||
                     Flow().boosters.IsGranted(BoosterKind::IgnoreWall))
            << "the set-up uses the requests up";
        EXPECT_EQ(Flow().boosters.IsGranted(BoosterKind::Invisible), c.mode == GameMode::Seek)
            << "invisibility waits for a hide-mode play";

        // In effect together.
        EXPECT_FLOAT_EQ(PlayerMultiplier(), SpeedBooster::Instance()->boostValue);
        EXPECT_TRUE(Passable("Player", "Wall"));
        EXPECT_TRUE(Passable("PlayerTrigger", "Door"));
        if (c.mode == GameMode::Hide) {
            EXPECT_FALSE(HiderAt(0).canBeCaught);
        }

        // Counted from the last start, so the longest duration plus half a second outlasts every
        // booster, including those that started earlier.
        StepSeconds(speed + 0.5);
        const std::vector<BoosterEvent> all = Boosters();
        std::vector<std::string> ends;
        // Goes through the kinds from shortest to longest and keeps those this case started. Seek
        // mode leaves ignore_wall, then speed.
        for (const char* kind : {"invisible", "ignore_wall", "speed"})
            for (const std::string& s : c.starts)
                if (s == kind) ends.push_back(s);
        EXPECT_EQ(Kinds(all, "end"), ends) << "the shortest wears off first";
        const struct {
            const char* kind;
            double duration;
        } lengths[] = {{"invisible", invisibility}, {"ignore_wall", ignoreWall}, {"speed", speed}};
        for (const auto& l : lengths) {
            // A kind that never started has the time -1 and no length to check, as with
            // invisibility in seek mode.
            if (TimeOf(all, l.kind, "start") < 0.0) continue;
            // The 0.05 s allows for ends that fall on a frame and not on the exact moment.
            EXPECT_NEAR(TimeOf(all, l.kind, "end") - TimeOf(all, l.kind, "start"), l.duration, 0.05) << l.kind;
        }
        // Undone.
        EXPECT_FLOAT_EQ(PlayerMultiplier(), 1.0f);
        EXPECT_FALSE(Passable("Player", "Wall"));
        EXPECT_FALSE(Passable("PlayerTrigger", "Door"));
        if (c.mode == GameMode::Hide) {
            EXPECT_TRUE(HiderAt(0).canBeCaught);
        }
    }
}

TEST_F(BoosterPlay, ALevelClearStopsRunningBoostersAndTheNextPlayStartsWithoutThem) {
    Request(true, true, true);
    Start(GameMode::Hide);
    ASSERT_TRUE(StepUntil([&] { return Kinds(Boosters(), "start").size() == 3; }, 10.0));
    // One second in, the boosters must still be running, or the clear below would have nothing to
    // cut short.
    StepSeconds(1.0);
    ASSERT_TRUE(Passable("Player", "Wall"));

    // The name is copied now because the clear destroys the hider it belongs to.
    const std::string player = HiderAt(0).GetGameObject()->name;
    Trace::ClearMemory();
    ClearAndReload();
    const std::vector<BoosterEvent> cut = Boosters();
    EXPECT_TRUE(Kinds(cut, "start").empty());
    // This stopping order differs both from the order of the starts and from the order in which
    // they wear off.
    EXPECT_EQ(Kinds(cut, "end"), (std::vector<std::string>{"speed", "invisible", "ignore_wall"}))
        << "the clear ends each booster it cuts short, in the order it stops them";
    for (const BoosterEvent& e : cut) {
        EXPECT_EQ(e.source, "reward") << e.kind;
        EXPECT_EQ(e.target, player) << e.kind << ": the characters are gone, yet the line names its target";
    }
    EXPECT_FALSE(Passable("Player", "Wall")) << "no level starts with walls passable";
    EXPECT_FALSE(Passable("PlayerTrigger", "Door"));
    EXPECT_EQ(IgnoreWall::Instance()->RunningCount(), 0);
    Trace::ClearMemory();

    Start(GameMode::Hide);
    // The controller appears some time after the play starts, so the test waits for it before
    // measuring.
    ASSERT_TRUE(StepUntil([&] { return HiderAt(0).GetGameObject()->GetComponent<HiderPlayerController>(); }, 3.0));
    // Longer than the longest booster, so a timer surviving from the cleared play would run out in
    // this time and write an end line.
    StepSeconds(SpeedBooster::Instance()->duration + 0.5);
    EXPECT_TRUE(Boosters().empty()) << "the stopped boosters neither end again nor start again";
    EXPECT_FLOAT_EQ(PlayerMultiplier(), 1.0f);
    EXPECT_FALSE(Passable("Player", "Wall"));
    EXPECT_FALSE(Passable("PlayerTrigger", "Door"));
}

}  // namespace
}  // namespace hideout::test
