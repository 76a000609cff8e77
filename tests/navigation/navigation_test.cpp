#include <cmath>
#include <limits>
#include <random>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_system.h"
#include "navigation/nav_test_level.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float Flat(const vec3& a, const vec3& b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

class NavigationTest : public TestWorld {
protected:
    NavigationSystem& Nav() { return NavigationSystem::Get(W()); }
    NavMeshAgent* SpawnAgent(const vec3& at, const char* name = "agent") {
        GameObject* go = Create(name);
        go->GetTransform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // Steps until the agent has arrived (no pending path, nothing left) or `seconds` run out.
    bool WalkUntilArrived(NavMeshAgent* agent, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            StepFrames(1);
            if (!agent->PathPending() && agent->RemainingDistance() <= agent->stoppingDistance && !agent->HasPath())
                return true;
        }
        return false;
    }
};

TEST_F(NavigationTest, SurfaceDataLivesWithItsObject) {
    auto data = BakeWallLevel();
    ASSERT_TRUE(data);
    GameObject* level = Create("level");
    level->GetTransform().SetPosition(vec3(0, 0, 40));
    auto* surface = level->AddComponent<NavMeshSurface>();
    EXPECT_EQ(Nav().InstanceCount(), 0) << "no data yet";
    surface->SetData(data);
    ASSERT_TRUE(surface->IsAdded());
    NavMeshHit hit;
    EXPECT_TRUE(Nav().SamplePosition(vec3(0, 0, 45), 0.5f, hit)) << "placed at the object";
    EXPECT_FALSE(Nav().SamplePosition(vec3(0, 0, 5), 0.5f, hit));
    level->SetActive(false);
    EXPECT_EQ(Nav().InstanceCount(), 0);
    level->SetActive(true);
    EXPECT_EQ(Nav().InstanceCount(), 1);
    W().Destroy(level);
    EXPECT_EQ(Nav().InstanceCount(), 0) << "gone with its object";
}

TEST_F(NavigationTest, BakeKeepsAgentSettingsAndCoversTheFloorMinusWallsAndMargins) {
    NavMeshBuildSettings settings;
    settings.agentHeight = 1.8f;
    settings.agentClimb = 0.3f;
    auto data = NavMeshBuilder::Build(WallLevelSources(), settings, {}, "wall level");
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->Settings().agentRadius, 0.5f);
    EXPECT_FLOAT_EQ(data->Settings().agentClimb, 0.3f);
    EXPECT_FLOAT_EQ(data->Settings().agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(data->Settings().agentSlope, 45.0f);
    EXPECT_GT(data->PolygonCount(), 0);

    Nav().AddNavMeshData(data);
    const NavMeshTriangulation tri = Nav().CalculateTriangulation();
    ASSERT_FALSE(tri.vertices.empty());
    ASSERT_EQ(tri.indices.size() % 3, 0u);
    EXPECT_EQ(tri.areas.size(), tri.indices.size() / 3);
    float area = 0.0f;
    vec3 lo{1e9f}, hi{-1e9f};
    for (const vec3& v : tri.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
        EXPECT_NEAR(v.y, 0.0f, 0.05f);
    }
    for (size_t i = 0; i < tri.indices.size(); i += 3) {
        const vec3 a = tri.vertices[size_t(tri.indices[i])], b = tri.vertices[size_t(tri.indices[i + 1])],
                   c = tri.vertices[size_t(tri.indices[i + 2])];
        const vec3 n = glm::cross(b - a, c - a);
        EXPECT_GE(n.y, 0.0f) << "triangle " << i / 3 << " is wound the other way";
        area += 0.5f * glm::length(n);
    }
    // The walkable floor is kept a radius from the rim and from the wall (15 x 0.5 plus margins).
    EXPECT_NEAR(lo.x, -9.5f, 0.1f);
    EXPECT_NEAR(hi.x, 9.5f, 0.1f);
    EXPECT_NEAR(lo.z, -14.5f, 0.1f);
    EXPECT_NEAR(hi.z, 14.5f, 0.1f);
    const float expected = 19.0f * 29.0f - 15.0f * 1.5f;
    EXPECT_NEAR(area, expected, expected * 0.03f);

    // No walkable surface where the wall stands.
    NavMeshHit hit;
    ASSERT_TRUE(Nav().SamplePosition(vec3(-2, 0, 0), 2.0f, hit));
    EXPECT_GE(std::abs(hit.position.z), 0.6f);
}

TEST_F(NavigationTest, BadBakeInputIsLoggedAndGivesNoData) {
    struct Case {
        const char* what;
        std::vector<NavMeshBuildSource> sources;
        NavMeshBuildSettings settings;
    };
    NavMeshBuildSettings nanCell;
    nanCell.cellSize = kNaN;
    NavMeshBuildSettings steep;
    steep.agentSlope = 120.0f;
    std::vector<Case> cases = {
        {"no sources", {}, {}},
        {"only obstacles", {Wall(vec3(0), vec3(5, 1, 5))}, {}},
        {"nan cell size", {Floor()}, nanCell},
        {"slope past 90", {Floor()}, steep},
        {"broken mesh", {NavMeshBuildSource::Mesh({vec3(0), vec3(1, 0, 0)}, {0, 1, 7})}, {}},
        {"nan box", {NavMeshBuildSource::Box(vec3(kNaN), vec3(1))}, {}},
    };
    for (const Case& c : cases) {
        const int before = Log::ProblemCount();
        EXPECT_EQ(NavMeshBuilder::Build(c.sources, c.settings, {}, c.what), nullptr) << c.what;
        EXPECT_GT(Log::ProblemCount(), before) << c.what << " was not logged";
    }
    // A broken source next to a good one is skipped, the rest still bakes.
    auto data = NavMeshBuilder::Build({Floor(), NavMeshBuildSource::Mesh({vec3(0)}, {0, 0})}, {}, {}, "partly broken");
    EXPECT_TRUE(data);
}

TEST_F(NavigationTest, MeshSourceFloorBakesLikeABox) {
    // Two triangles wound clockwise seen from above (the renderer's front faces).
    std::vector<vec3> v = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    auto up = NavMeshBuilder::Build({NavMeshBuildSource::Mesh(v, {0, 1, 2, 0, 2, 3})}, {}, {}, "mesh floor");
    ASSERT_TRUE(up);
    Nav().AddNavMeshData(up);
    NavMeshHit hit;
    EXPECT_TRUE(Nav().SamplePosition(vec3(0, 0.5f, 0), 1.0f, hit));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    // The same triangles facing down are a ceiling: nothing to walk on.
    EXPECT_EQ(NavMeshBuilder::Build({NavMeshBuildSource::Mesh(v, {0, 2, 1, 0, 3, 2})}, {}, {}, "upside down"), nullptr);
}

TEST_F(NavigationTest, DoorsAndRampsOpenOrCloseByTheAgentSettingsOfTheBake) {
    // A wall across the floor at z = 0 with one door of the given width at x = 0; a platform 0.8
    // high in the north with a ramp of the given pitch up to it.
    struct Case {
        const char* what;
        float doorWidth;
        float rampPitch;
        bool throughDoor;
        bool upRamp;
    };
    const Case cases[] = {
        {"wide door, gentle ramp", 2.0f, 15.0f, true, true},
        {"door narrower than the agent", 0.8f, 15.0f, false, true},
        {"ramp steeper than the slope", 2.0f, 75.0f, true, false},
    };
    for (const Case& c : cases) {
        const float side = (20.0f - c.doorWidth) * 0.5f;
        const float rampLength = 3.0f;
        const float rise = std::sin(glm::radians(c.rampPitch)) * rampLength * 0.5f;
        std::vector<NavMeshBuildSource> sources = {
            Floor(),
            Wall(vec3(-10.0f + side * 0.5f, 0, 0), vec3(side, 2, 0.3f)),
            Wall(vec3(10.0f - side * 0.5f, 0, 0), vec3(side, 2, 0.3f)),
            NavMeshBuildSource::Box(vec3(0, 0.4f, 12), vec3(6, 0.8f, 6)),
            // The ramp's top edge meets the platform's south edge at the platform's height.
            NavMeshBuildSource::Box(
                vec3(0, 0.8f - rise - 0.1f, 9.0f - std::cos(glm::radians(c.rampPitch)) * rampLength * 0.5f),
                vec3(3, 0.2f, rampLength), EulerToQuat(vec3(-c.rampPitch, 0, 0))),
        };
        auto data = NavMeshBuilder::Build(sources, {}, {}, c.what);
        ASSERT_TRUE(data) << c.what;
        NavMeshDataInstance inst = Nav().AddNavMeshData(data);
        NavMeshPath path;
        ASSERT_TRUE(Nav().CalculatePath(vec3(0, 0, -5), vec3(0, 0, 5), path)) << c.what;
        EXPECT_EQ(path.status == NavMeshPathStatus::PathComplete, c.throughDoor) << c.what;
        ASSERT_TRUE(Nav().CalculatePath(vec3(6, 0, 4), vec3(0, 0.8f, 13), path)) << c.what;
        EXPECT_EQ(path.status == NavMeshPathStatus::PathComplete, c.upRamp) << c.what;
        if (c.upRamp) {
            EXPECT_NEAR(path.corners.back().y, 0.8f, 0.1f) << c.what;
        }
        inst.Remove();
    }
}

TEST_F(NavigationTest, ThinAndTurnedWallsBlockTheWay) {
    // Walls 0.2 thick, thinner than a cell, straight across the floor or turned about y: nothing
    // gets past them, and with a door in the middle the way is open.
    struct Case {
        const char* what;
        float yawDegrees;
        float doorWidth;  // 0 = no door
        bool through;
    };
    const Case cases[] = {
        {"straight, no door", 0.0f, 0.0f, false},
        {"turned 30 degrees, no door", 30.0f, 0.0f, false},
        {"turned 30 degrees, 2 m door", 30.0f, 2.0f, true},
    };
    for (const Case& c : cases) {
        const quat yaw = EulerToQuat(vec3(0, c.yawDegrees, 0));
        const float length = 40.0f;  // longer than the floor is wide, whatever the turn
        const float piece = (length - c.doorWidth) * 0.5f;
        std::vector<NavMeshBuildSource> sources = {Floor()};
        for (float sign : {-1.0f, 1.0f}) {
            const vec3 centre = yaw * vec3(sign * (c.doorWidth + piece) * 0.5f, 0, 0);
            sources.push_back(
                NavMeshBuildSource::Box(centre + vec3(0, 1, 0), vec3(piece, 2, 0.2f), yaw, NavMeshArea::NotWalkable));
        }
        NavMeshDataInstance inst = Nav().AddNavMeshData(NavMeshBuilder::Build(sources, {}, {}, c.what));
        NavMeshPath path;
        ASSERT_TRUE(Nav().CalculatePath(vec3(0, 0, -8), vec3(0, 0, 8), path)) << c.what;
        EXPECT_EQ(path.status == NavMeshPathStatus::PathComplete, c.through) << c.what;
        inst.Remove();
    }
}

TEST_F(NavigationTest, AgentWalksRoundTheWallToItsDestination) {
    Nav().AddNavMeshData(BakeWallLevel());
    NavMeshAgent* agent = SpawnAgent(vec3(-5, 0, -5));
    ASSERT_TRUE(agent->IsOnNavMesh());
    const vec3 goal(-5, 0, 5);
    ASSERT_TRUE(agent->SetDestination(goal));

    float topSpeed = 0.0f, furthestEast = -100.0f;
    bool arrived = false;
    for (int i = 0; i < 60 * 20 && !arrived; ++i) {
        const vec3 before = agent->GetTransform().Position();
        StepFrames(1);
        const vec3 p = agent->GetTransform().Position();
        topSpeed = std::max(topSpeed, glm::length(agent->velocity));
        furthestEast = std::max(furthestEast, p.x);
        // Crossing z = 0 is only possible east of the wall's end (5 plus the agent's radius).
        if ((before.z < 0.0f) != (p.z < 0.0f)) {
            EXPECT_GT(p.x, 5.3f);
        }
        arrived = !agent->PathPending() && !agent->HasPath() && agent->RemainingDistance() == 0.0f;
    }
    ASSERT_TRUE(arrived);
    EXPECT_LT(Flat(agent->GetTransform().Position(), goal), 0.01f);
    EXPECT_GT(furthestEast, 5.3f);
    EXPECT_NEAR(topSpeed, 3.5f, 0.05f);  // the default speed, never exceeded
    EXPECT_LT(glm::length(agent->velocity), 1e-4f);
}

TEST_F(NavigationTest, NewDestinationIsPendingUntilTheNextNavigationStep) {
    auto data = BakeWallLevel();
    Nav().AddNavMeshData(data);
    NavMeshAgent* agent = SpawnAgent(vec3(-5, 0, -5));
    const vec3 goal(-5, 0, 5);
    ASSERT_TRUE(agent->SetDestination(goal));
    // Right after the call: pending, no path yet, and the distance of the (absent) old path.
    EXPECT_TRUE(agent->PathPending());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_LT(Flat(agent->Destination(), goal), 0.01f);

    NavMeshPath path;
    ASSERT_TRUE(Nav().CalculatePath(agent->GetTransform().Position(), goal, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.Length(), 20.0f);  // round the wall, not the 10 straight across

    StepFrames(1);
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    // One frame of walking from standstill is under a centimetre.
    EXPECT_NEAR(agent->RemainingDistance(), path.Length(), 0.05f);

    // A new destination mid-walk: the old path's distance stands until it is replanned.
    StepFrames(30);
    const float walking = agent->RemainingDistance();
    ASSERT_TRUE(agent->SetDestination(vec3(-5, 0, -10)));
    EXPECT_TRUE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), walking);
    StepFrames(1);
    EXPECT_FALSE(agent->PathPending());
    EXPECT_LT(agent->RemainingDistance(), 7.0f);
}

TEST_F(NavigationTest, DestinationOffTheMeshGoesToTheNearestPointOnIt) {
    Nav().AddNavMeshData(BakeWallLevel());
    NavMeshAgent* agent = SpawnAgent(vec3(0, 0, -5));
    struct Case {
        const char* what;
        vec3 target;
    };
    const Case cases[] = {
        {"inside the wall", vec3(0, 0, 0.1f)},
        {"past the floor's edge", vec3(0, 0, -20)},
        {"a metre up in the air", vec3(2, 1, -3)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(agent->SetDestination(c.target)) << c.what;
        NavMeshHit hit;
        ASSERT_TRUE(Nav().SamplePosition(c.target, 10.0f, hit)) << c.what;
        EXPECT_LT(glm::length(agent->Destination() - hit.position), 0.05f) << c.what;
        ASSERT_TRUE(WalkUntilArrived(agent, 15.0)) << c.what;
        EXPECT_LT(Flat(agent->GetTransform().Position(), hit.position), 0.02f) << c.what;
    }
}

TEST_F(NavigationTest, AgentSpeedsUpAtItsAccelerationAndBrakesOnlyWithAutoBraking) {
    Nav().AddNavMeshData(BakeWallLevel());
    for (bool braking : {true, false}) {
        NavMeshAgent* agent = SpawnAgent(vec3(-6, 0, -12));
        agent->autoBraking = braking;
        agent->SetDestination(vec3(-6, 0, -2));  // 10 m straight north
        StepFrames(15);                          // 0.25 s from rest at 8 m/s^2
        EXPECT_NEAR(glm::length(agent->velocity), 8.0f * 14.0f / 60.0f, 0.15f) << braking;
        float speedHalfMetreOut = -1.0f;
        while (agent->HasPath() || agent->PathPending()) {
            StepFrames(1);
            if (speedHalfMetreOut < 0.0f && agent->RemainingDistance() < 0.5f && agent->HasPath())
                speedHalfMetreOut = glm::length(agent->velocity);
            ASSERT_LT(W().time.time, 30.0) << "never arrived";
        }
        EXPECT_LT(Flat(agent->GetTransform().Position(), vec3(-6, 0, -2)), 1e-3f);
        // Braking to stop on the spot leaves about sqrt(2 a d) = 2.8 m/s half a metre out (a frame late).
        if (braking) {
            EXPECT_LT(speedHalfMetreOut, 3.1f);
        } else {
            EXPECT_NEAR(speedHalfMetreOut, 3.5f, 0.01f);
        }
        W().Destroy(agent->GetGameObject());
    }
}

TEST_F(NavigationTest, AgentMovedByItsOwnerGoesOnToItsDestinationFromThere) {
    Nav().AddNavMeshData(BakeWallLevel());
    NavMeshAgent* agent = SpawnAgent(vec3(-5, 0, -5));
    agent->SetDestination(vec3(-5, 0, 5));
    StepFrames(30);
    // A teleport to the north side of the wall: the way is now short and direct.
    agent->GetTransform().SetPosition(vec3(-5, 0, 8));
    StepFrames(1);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->HasPath());
    EXPECT_LT(agent->RemainingDistance(), 3.1f);
    EXPECT_GT(agent->GetTransform().Position().z, 4.9f);
    ASSERT_TRUE(WalkUntilArrived(agent, 3.0));
    EXPECT_LT(Flat(agent->GetTransform().Position(), vec3(-5, 0, 5)), 0.01f);
}

TEST_F(NavigationTest, StoppedAgentKeepsItsPathAndStandsStill) {
    Nav().AddNavMeshData(BakeWallLevel());
    NavMeshAgent* agent = SpawnAgent(vec3(-5, 0, -10));
    agent->SetDestination(vec3(-5, 0, -2));
    StepFrames(30);
    ASSERT_GT(glm::length(agent->velocity), 1.0f);
    // What a controller does when its character is caught: zero velocity, stopped, speed 0.
    agent->velocity = vec3(0);
    agent->isStopped = true;
    agent->speed = 0.0f;
    const vec3 held = agent->GetTransform().Position();
    const float left = agent->RemainingDistance();
    StepFrames(60);
    EXPECT_LT(glm::length(agent->GetTransform().Position() - held), 1e-4f);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->RemainingDistance(), left, 1e-3f);
    agent->isStopped = false;
    agent->speed = 3.5f;
    EXPECT_TRUE(WalkUntilArrived(agent, 10.0));
}

TEST_F(NavigationTest, AgentTurnsItsObjectOnlyWhenAskedAndAtItsAngularSpeed) {
    Nav().AddNavMeshData(BakeWallLevel());
    NavMeshAgent* turner = SpawnAgent(vec3(-5, 0, -10), "turner");
    NavMeshAgent* fixed = SpawnAgent(vec3(5, 0, -10), "fixed");
    fixed->updateRotation = false;
    // Both face +z; the goal is due east (+x), a 90 degree turn.
    turner->SetDestination(vec3(3, 0, -10));
    fixed->SetDestination(vec3(9, 0, -10));
    StepFrames(1);
    float last = AngleBetween(turner->GetTransform().Forward(), kForward);
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        const float yaw = AngleBetween(turner->GetTransform().Forward(), kForward);
        EXPECT_LE(yaw - last, 120.0f / 60.0f + 0.01f);
        last = yaw;
    }
    StepFrames(60);
    EXPECT_NEAR(AngleBetween(turner->GetTransform().Forward(), kRight), 0.0f, 1.0f);
    EXPECT_NEAR(AngleBetween(fixed->GetTransform().Forward(), kForward), 0.0f, 1e-3f);
}

TEST_F(NavigationTest, WithoutUpdatePositionTheAgentWalksAloneAndTheObjectStays) {
    Nav().AddNavMeshData(BakeWallLevel());
    NavMeshAgent* agent = SpawnAgent(vec3(-5, 0, -10));
    agent->updatePosition = false;
    const vec3 start = agent->GetTransform().Position();
    agent->SetDestination(vec3(-5, 0, -6));
    ASSERT_TRUE(WalkUntilArrived(agent, 5.0));
    EXPECT_EQ(agent->GetTransform().Position(), start);
    EXPECT_LT(Flat(agent->NextPosition(), vec3(-5, 0, -6)), 0.01f);
    // Handing the object back puts it where the agent is.
    agent->updatePosition = true;
    StepFrames(1);
    EXPECT_LT(Flat(agent->GetTransform().Position(), vec3(-5, 0, -6)), 0.01f);
}

TEST_F(NavigationTest, TwoInstancesFortyUnitsApartEachWithItsOwnAgents) {
    auto data = BakeWallLevel();
    NavMeshDataInstance oldLevel = Nav().AddNavMeshData(data, vec3(0, 0, 0));
    // The new level is turned a quarter round about y (level +x becomes world -z): its wall runs
    // along x = 40 from z = -5 to z = 10.
    NavMeshDataInstance newLevel = Nav().AddNavMeshData(data, vec3(40, 0, 0), EulerToQuat(vec3(0, 90, 0)));
    ASSERT_TRUE(oldLevel.Valid());
    ASSERT_TRUE(newLevel.Valid());
    EXPECT_EQ(Nav().InstanceCount(), 2);

    NavMeshAgent* a = SpawnAgent(vec3(-5, 0, -5), "old");
    NavMeshAgent* b = SpawnAgent(vec3(35, 0, -5), "new");
    ASSERT_TRUE(a->IsOnNavMesh());
    ASSERT_TRUE(b->IsOnNavMesh());
    a->SetDestination(vec3(-5, 0, 5));
    // Across the turned wall: from its west side to its east side.
    b->SetDestination(vec3(45, 0, -5));
    float bMaxAbsZ = 0.0f;
    for (int i = 0; i < 60 * 20 && (a->HasPath() || a->PathPending() || b->HasPath() || b->PathPending()); ++i) {
        StepFrames(1);
        EXPECT_GT(b->GetTransform().Position().x, 25.0f) << "the new level's agent left its level";
        EXPECT_LT(a->GetTransform().Position().x, 15.0f) << "the old level's agent left its level";
        bMaxAbsZ = std::max(bMaxAbsZ, -b->GetTransform().Position().z);
    }
    EXPECT_LT(Flat(a->GetTransform().Position(), vec3(-5, 0, 5)), 0.01f);
    EXPECT_LT(Flat(b->GetTransform().Position(), vec3(45, 0, -5)), 0.01f);
    // The turned wall's free end is at world z = -5: the walk went round it.
    EXPECT_GT(bMaxAbsZ, 5.3f);

    const NavMeshTriangulation tri = Nav().CalculateTriangulation();
    float minX = 1e9f, maxX = -1e9f;
    for (const vec3& v : tri.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(minX, -9.5f, 0.3f);
    EXPECT_NEAR(maxX, 40.0f + 14.5f, 0.3f);  // the turned level is 30 wide along x

    NavMeshHit hit;
    EXPECT_TRUE(Nav().SamplePosition(vec3(40, 0.5f, 3), 1.0f, hit));
    EXPECT_FALSE(Nav().SamplePosition(vec3(20, 0, 0), 1.0f, hit));  // the gap between the levels
}

TEST_F(NavigationTest, RemovingDataUnderWalkingAgentsLeavesThemOffTheMeshQuietly) {
    auto data = BakeWallLevel();
    NavMeshDataInstance oldLevel = Nav().AddNavMeshData(data);
    NavMeshDataInstance newLevel = Nav().AddNavMeshData(data, vec3(40, 0, 0));
    std::vector<NavMeshAgent*> onOld, onNew;
    for (int i = 0; i < 3; ++i) {
        onOld.push_back(SpawnAgent(vec3(-6.0f + 2.0f * float(i), 0, -5)));
        onNew.push_back(SpawnAgent(vec3(34.0f + 2.0f * float(i), 0, -5)));
    }
    for (auto* a : onOld) a->SetDestination(vec3(-5, 0, 5));
    for (auto* a : onNew) a->SetDestination(vec3(35, 0, 5));
    StepFrames(20);

    const int problems = Log::ProblemCount();
    oldLevel.Remove();
    EXPECT_EQ(Log::ProblemCount(), problems) << "removal under agents should be quiet";
    EXPECT_FALSE(oldLevel.Valid());
    EXPECT_TRUE(newLevel.Valid());
    std::vector<vec3> held;
    for (auto* a : onOld) held.push_back(a->GetTransform().Position());
    StepFrames(30);
    EXPECT_EQ(Log::ProblemCount(), problems);
    for (size_t i = 0; i < onOld.size(); ++i) {
        NavMeshAgent* a = onOld[i];
        EXPECT_FALSE(a->IsOnNavMesh());
        EXPECT_FALSE(a->HasPath());
        EXPECT_FALSE(a->PathPending());
        EXPECT_EQ(a->velocity, vec3(0));
        EXPECT_EQ(a->GetTransform().Position(), held[i]);
        NavMeshPath path;
        EXPECT_FALSE(a->GetPath(path));
    }
    for (auto* a : onNew) EXPECT_TRUE(WalkUntilArrived(a, 20.0));

    // A second removal is a fault: logged, nothing else happens.
    oldLevel.Remove();
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    Nav().RemoveNavMeshData(oldLevel);
    EXPECT_EQ(Log::ProblemCount(), problems + 2);
    NavMeshDataInstance never;
    EXPECT_FALSE(never.Valid());
    never.Remove();
    EXPECT_EQ(Nav().InstanceCount(), 1);
    EXPECT_EQ(Nav().CalculateTriangulation().vertices.empty(), false);

    // The same data added again: the agents standing there find it.
    oldLevel = Nav().AddNavMeshData(data);
    StepFrames(1);
    for (auto* a : onOld) EXPECT_TRUE(a->IsOnNavMesh());
}

TEST_F(NavigationTest, BadAgentInputIsLoggedAndSafe) {
    Nav().AddNavMeshData(BakeWallLevel());
    // Off the mesh: logged once, no path, and placing it on the mesh later works.
    int problems = Log::ProblemCount();
    NavMeshAgent* away = SpawnAgent(vec3(100, 0, 100), "away");
    EXPECT_FALSE(away->IsOnNavMesh());
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    StepFrames(10);
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    EXPECT_FALSE(away->SetDestination(vec3(0)));
    EXPECT_FALSE(away->HasPath());
    EXPECT_FALSE(away->Warp(vec3(200, 0, 0)));
    away->GetTransform().SetPosition(vec3(3, 0, 3));  // moved onto the level by its owner
    StepFrames(1);
    EXPECT_TRUE(away->IsOnNavMesh());

    NavMeshAgent* agent = SpawnAgent(vec3(-5, 0, -5));
    ASSERT_TRUE(agent->IsOnNavMesh());
    problems = Log::ProblemCount();
    EXPECT_FALSE(agent->SetDestination(vec3(kNaN, 0, 0)));
    EXPECT_FALSE(agent->Warp(vec3(0, kNaN, 0)));
    EXPECT_EQ(Log::ProblemCount(), problems + 2);
    EXPECT_FALSE(agent->PathPending());

    agent->velocity = vec3(kNaN);
    StepFrames(1);
    EXPECT_EQ(agent->velocity, vec3(0));
    agent->GetTransform().SetPosition(vec3(kNaN));
    StepFrames(2);
    agent->GetTransform().SetPosition(vec3(-5, 0, -5));
    StepFrames(1);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(IsFinite(agent->GetTransform().Position()));

    // Queries with bad points answer false; a ray of no length reaches its target.
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(Nav().SamplePosition(vec3(kNaN), 1.0f, hit));
    EXPECT_FALSE(Nav().CalculatePath(vec3(kNaN), vec3(0), path));
    EXPECT_FALSE(Nav().Raycast(vec3(-5, 0, -5), vec3(-5, 0, -5), hit));
    EXPECT_TRUE(Nav().AddNavMeshData(nullptr).Valid() == false);
    EXPECT_FALSE(Nav().AddNavMeshData(BakeWallLevel(), vec3(kNaN)).Valid());
}

TEST_F(NavigationTest, RaycastStopsAtTheWallAndPassesOpenFloor) {
    Nav().AddNavMeshData(BakeWallLevel());
    NavMeshHit hit;
    ASSERT_TRUE(Nav().Raycast(vec3(0, 0, -5), vec3(0, 0, 5), hit));
    EXPECT_NEAR(hit.position.z, -0.75f, 0.15f);  // wall face at -0.25, minus the agent radius
    EXPECT_NEAR(hit.distance, 4.25f, 0.15f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
    EXPECT_FALSE(Nav().Raycast(vec3(7, 0, -5), vec3(7, 0, 5), hit));
    // The nearest mesh edge from a point 2 m south of the wall is the wall's margin, 1.25 m away.
    ASSERT_TRUE(Nav().FindClosestEdge(vec3(0, 0, -2), hit));
    EXPECT_NEAR(hit.distance, 1.25f, 0.1f);
    EXPECT_NEAR(hit.position.z, -0.75f, 0.1f);
}

TEST_F(NavigationTest, WarpAndDataAddedHigherUpPlaceTheObjectOnTheSurface) {
    auto data = NavMeshBuilder::Build({Floor()}, {}, {}, "plain floor");
    Nav().AddNavMeshData(data, vec3(0, 2.5f, 0));  // a raised copy of the level
    NavMeshAgent* agent = SpawnAgent(vec3(1, 3, 1));
    agent->baseOffset = 1.0f;
    ASSERT_TRUE(agent->Warp(vec3(2, 2.5f, 2)));
    EXPECT_NEAR(agent->GetTransform().Position().y, 3.5f, 0.05f);
    EXPECT_NEAR(agent->NextPosition().y, 2.5f, 0.05f);
    agent->SetDestination(vec3(6, 0, 2));  // given at ground height: goes to the raised floor above
    ASSERT_TRUE(WalkUntilArrived(agent, 5.0));
    EXPECT_NEAR(agent->GetTransform().Position().x, 6.0f, 0.01f);
    EXPECT_NEAR(agent->GetTransform().Position().y, 3.5f, 0.05f);
}

TEST_F(NavigationTest, AgentsStayOnTheMeshThroughRandomOrdersRemovalsAndTeleports) {
    auto data = BakeWallLevel();
    NavMeshDataInstance levels[2] = {Nav().AddNavMeshData(data), Nav().AddNavMeshData(data, vec3(40, 0, 0))};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) agents.push_back(SpawnAgent(vec3(float(i % 2) * 40.0f - 4.0f + float(i), 0, -8)));
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int onMesh = 0, walking = 0;
    for (int frame = 0; frame < 900; ++frame) {
        // One level goes away for a second now and then, under its agents' feet.
        if (frame % 200 == 100) levels[(frame / 200) % 2].Remove();
        if (frame % 200 == 160)
            levels[(frame / 200) % 2] = Nav().AddNavMeshData(data, (frame / 200) % 2 ? vec3(40, 0, 0) : vec3(0));
        if (frame % 5 == 0) {
            NavMeshAgent* a = agents[rng() % agents.size()];
            const vec3 base(a->GetTransform().Position().x > 20.0f ? 40.0f : 0.0f, 0, 0);
            const vec3 anywhere = base + vec3(u(rng) * 11.0f, u(rng) * 2.0f, u(rng) * 16.0f);
            const unsigned roll = rng() % 20;
            if (roll < 10)
                a->SetDestination(anywhere);
            else if (roll < 12)
                a->isStopped = !a->isStopped;
            else if (roll < 14)
                a->velocity = vec3(u(rng), 0, u(rng)) * 5.0f;
            else if (roll < 17)
                a->Warp(anywhere);
            else
                a->GetTransform().SetPosition(anywhere);
        }
        StepFrames(1);
        for (NavMeshAgent* a : agents) {
            ASSERT_TRUE(IsFinite(a->GetTransform().Position())) << "frame " << frame;
            ASSERT_TRUE(std::isfinite(a->RemainingDistance()) && a->RemainingDistance() >= 0.0f) << "frame " << frame;
            if (!a->IsOnNavMesh()) continue;
            ++onMesh;
            if (glm::length(a->velocity) > 0.1f) ++walking;
            NavMeshHit hit;
            ASSERT_TRUE(Nav().SamplePosition(a->NextPosition(), 0.5f, hit)) << "frame " << frame;
            ASSERT_LT(Flat(hit.position, a->NextPosition()), 0.05f) << "agent left the mesh at frame " << frame;
        }
    }
    // The run did walk agents about, on both levels' meshes, most of the time.
    EXPECT_GT(onMesh, 900 * 12 / 2);
    EXPECT_GT(walking, 900 * 12 / 5);
}

}  // namespace
}  // namespace hideout::test
