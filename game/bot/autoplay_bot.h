#pragma once
// AutoplayBot: plays the game unattended, level after level, in both modes. It reads the game
// through its public objects (the roster's characters, pickups, the visible buttons) and acts only
// as a user could: it pushes the joystick (through the gamepad stick the on-screen joystick
// follows) and presses the screens' buttons by name. Its choices come from its own random
// source, seeded from the world's, so a seed repeats a run.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_hit.h"

namespace hideout {

class Camera;
class Character;
class Hider;
class Seeker;

class AutoplayBot : public WorldSystem {
public:
    // Chances of the side paths; the rest of the time the bot plays on to the next level.
    struct Choices {
        float boosterOnStart = 0.15f;  // a booster offer on the start screen instead of a mode
        float shopOnStart = 0.05f;     // a look into the shop (closed again at once)
        float settingsOnStart = 0.03f; // a look into the settings (closed again at once)
        float fiveStars = 0.6f;        // the rating prompt: five stars, else one to four
        float spinOnWin = 0.3f;        // the multiplier spin before going on
        float replayOnWin = 0.1f;
        float skipOnLose = 0.2f;
        float boosterOnLose = 0.2f;  // one of the lose screen's booster replays
        float replayOnLose = 0.3f;   // else "next"
        float pickupDetour = 0.5f;   // heads for a coin or booster while the seeker is far
        // A level play thrown away on purpose (the hider walks up to the seeker, the seeker stands
        // still), so the lose screen's skip, booster and replay paths run too.
        float carelessPlay = 0.2f;
    };

    // How well the bot plays: a typical phone player rather than a perfect one (docs/bot.md).
    struct Skill {
        float reactionTime = 0.3f;  // [s] what the bot sees reaches its decisions this late
        float planInterval = 0.3f;  // [s] between two route choices
        float steerError = 12.0f;   // [degrees] the stick heading strays up to this from the aim
        float steerDrift = 1.5f;    // [1/s] how quickly that error wanders
        // Reads only what the screen shows: in hide mode the seeker while it is on screen, else
        // just the direction of the edge pointer; in seek mode the hiders' puffs and footprints.
        // False gives the old all-knowing bot (tests of steering use it).
        bool onlyWhatIsOnScreen = true;
        float offScreenMargin = 6.0f;  // [units] a pointed-at seeker is taken to be this far past the edge
        float cueMemory = 6.0f;        // [s] seek mode: how long a seen puff or footprint is followed
    };

    explicit AutoplayBot(uint64_t seed);

    void OnPhase(FramePhase phase, World& world) override;

    Choices choices;
    Skill skill;
    // False leaves the screens' buttons alone (balance runs start each level play directly).
    bool playScreens = true;
    // [s of world time] between two button presses, so screens can open and settle.
    float pressDelayMin = 0.4f;
    float pressDelayMax = 1.2f;

    // What the bot did, for logs and tests.
    int buttonsPressed = 0;
    int levelPlaysSeen = 0;
    const std::string& LastButton() const { return lastButton_; }

    // The stick value (x right, y forward on screen) that moves a character along the ground
    // direction `worldDirection` (y ignored); zero for a zero direction.
    static vec2 StickFor(vec3 worldDirection);

private:
    void PlayScreens(World& world);
    bool Press(World& world, const char* name);
    bool Visible(World& world, const char* name) const;
    void Steer(World& world, Character& self, bool seekMode);
    // The character the user steers (seekMode tells which kind), or nullptr between plays.
    Character* PlayerCharacter(bool& seekMode) const;
    bool PlanHide(World& world, Hider& self, vec3 seekerPosition, vec3& goal);
    bool PlanSeek(World& world, Seeker& self, vec3& goal);
    bool Walkable(World& world, vec3 point, vec3& onMesh) const;
    vec2 FollowPath(vec3 position);

    // What the player sees of the seeker (hide mode), recorded every frame so that decisions can
    // use it reactionTime late.
    struct Sighting {
        double time = -1.0;
        vec3 position{0.0f};
        bool onScreen = false;
    };
    static constexpr int kSightings = 90;  // 1.5 s at 60 frames per second
    // A place where a hider showed itself to the user playing the seeker.
    struct Cue {
        double time = -1.0;
        vec3 position{0.0f};
    };

    bool OnScreen(vec3 worldPosition) const;
    void Look(World& world, Character& self, bool seekMode);
    Sighting SeekerSeen(double now) const;
    vec2 Imperfect(vec2 stick, float dt);

    Random random_;
    Ref<Camera> camera_;
    Sighting sightings_[kSightings];
    int sightingNext_ = 0;
    std::vector<Cue> cues_;              // seek mode, one per hider
    std::vector<int> lastHiderState_;    // seek mode, to notice a hider setting off
    std::vector<double> spotVisitedAt_;  // seek mode, per hiding point
    double steerErrorAngle_ = 0.0;       // [degrees]
    double sweepUntil_ = 0.0;            // seek mode: turning round at a nook
    float sweepAngle_ = 0.0f;
    double nextPressAt_ = 0.0;
    double nextPlanAt_ = 0.0;
    bool wasPlaying_ = false;
    bool careless_ = false;  // this level play is thrown away (Choices::carelessPlay)
    bool spunThisWin_ = false;
    bool preferSeek_ = false;
    int starsGiven_ = 0;  // the star picked on the open rating prompt (0: none yet)
    std::string lastButton_;
    const char* lastScreen_ = nullptr;  // the screen whose buttons were seen last
    NavMeshPath path_;
    size_t pathIndex_ = 0;
    bool hasGoal_ = false;
    vec3 goal_{0.0f};
    // Getting unstuck: where the character stood at the last check, and a random push.
    vec3 lastCheckPosition_{0.0f};
    double nextStuckCheckAt_ = 0.0;
    double wanderUntil_ = 0.0;
    vec2 wanderStick_{0.0f};
    vec2 stick_{0.0f};
};

}  // namespace hideout
