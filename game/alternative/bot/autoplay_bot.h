#pragma once
// AutoplayBot: plays the alternative game unattended, round after round, in both modes. It acts
// only as a user could: it pushes the joystick (through the gamepad stick the on-screen joystick
// follows) and presses the screens' buttons by name ("BtnHide", "BtnSeek", "BtnRestart"). It
// reads what a user sees: in a hide play the seeker while it is on screen (else where it was last
// seen) and the caught units in their cages; in a seek play the puffs that mark where a hider set
// off, and the caught units. Its choices come from its own random source, seeded from the
// world's, so a seed repeats a run.
//
// Hide: it runs from a seeker that comes near or sees it, to a point with a wall between them,
// stands still when safe (a hider that walks is heard) and frees caught units the seeker has left.
// Seek: it walks to the freshest puff, looks round there, and else searches the level at random.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_hit.h"

namespace hideout {
class Camera;
}

namespace hideout::alt {

class GameManager;
class GameStartBehaviour;
class GameView;
class LevelView;
class UnitView;

class AutoplayBot : public WorldSystem {
public:
    struct Skill {
        float planInterval = 0.3f;    // [s] between two route choices
        float steerError = 10.0f;     // [degrees] the stick heading strays up to this from the aim
        float steerDrift = 1.5f;      // [1/s] how quickly that error wanders
        float dangerDistance = 8.0f;  // [m] a seeker this near is run from
        float sightDistance = 14.0f;  // [m] a seeker this near with nothing between is run from too
        float cueMemory = 6.0f;       // [s] how long a seek play follows a puff
    };

    explicit AutoplayBot(uint64_t seed);

    void OnPhase(FramePhase phase, World& world) override;

    Skill skill;
    float seekChance = 0.5f;  // the menu's mode button: seek this often, else hide
    // False leaves the buttons alone (a caller that starts the plays itself).
    bool playScreens = true;
    // [s of real time] a screen that has come up is looked at this long before a press.
    float pressDelayMin = 0.4f;
    float pressDelayMax = 1.2f;

    // What the bot did, for logs and tests.
    int buttonsPressed = 0;
    int levelPlaysSeen = 0;
    const std::string& LastButton() const { return lastButton_; }

    // The stick value (x right, y up on the screen) that walks the player's unit along the ground
    // direction `d` (y ignored): the joystick's up is the world's +z. Zero for a zero direction.
    static vec2 StickFor(vec3 d);

private:
    struct Cue {
        double time = -1.0;
        vec3 position{0.0f};
    };

    bool Find(World& world);
    void PlayScreens(World& world);
    bool Press(World& world, const char* name);
    bool Visible(World& world, const char* name) const;
    bool OnScreen(vec3 worldPosition) const;
    void Look(World& world, UnitView& self, bool hiding);
    bool PlanHide(World& world, UnitView& self, vec3& goal);
    bool PlanSeek(World& world, UnitView& self, vec3& goal);
    bool Walkable(World& world, vec3 point, vec3& onMesh) const;
    bool WallBetween(World& world, vec3 a, vec3 b) const;
    vec3 RandomPointOfLevel(World& world);
    void Steer(World& world, UnitView& self, bool hiding);
    vec2 FollowPath(vec3 position);
    vec2 Imperfect(vec2 stick, float dt);
    void SetStick(World& world, vec2 stick);

    Random random_;
    Ref<GameStartBehaviour> start_;
    Ref<LevelView> level_;
    Ref<GameView> view_;
    Ref<Camera> camera_;
    bool wasPlaying_ = false;

    // Hide: where the seeker was last seen (time < 0: not yet).
    Cue seeker_;
    // Seek: places where a hider showed itself.
    std::vector<Cue> cues_;
    double sweepUntil_ = 0.0;
    float sweepAngle_ = 0.0f;

    NavMeshPath path_;
    size_t pathIndex_ = 0;
    bool hasGoal_ = false;
    vec3 goal_{0.0f};
    double nextPlanAt_ = 0.0;
    double steerErrorAngle_ = 0.0;
    vec3 lastCheckPosition_{0.0f};
    double nextStuckCheckAt_ = 0.0;
    double wanderUntil_ = 0.0;
    vec2 wanderStick_{0.0f};
    vec2 stick_{0.0f};

    double nextPressAt_ = 0.0;
    const char* lastScreen_ = nullptr;
    std::string lastButton_;
};

}  // namespace hideout::alt
