#include "game/alternative/bot/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "engine/ui/ui_system.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/core/context.h"
#include "game/alternative/level/component_pool_factory.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/states/game_start_behaviour.h"
#include "game/alternative/ui/end_game_hud.h"
#include "game/alternative/ui/menu_hud.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/player_controller.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {
namespace {

constexpr float kSafeRescueDistance = 7.0f;  // [m] the seeker this far from a caught unit
constexpr float kCueReach = 1.0f;            // [m] at a cue the trail has gone cold
constexpr float kCueMerge = 1.5f;            // [m] a puff this near a known cue renews it
constexpr double kSweepSeconds = 1.2;        // [s] looking round at a cold cue
constexpr float kSweepTurn = 300.0f;         // [degrees/s] of the stick while looking round
constexpr float kCornerReach = 0.45f;        // [m] a path corner this near counts as reached
constexpr int kFleeDirections = 12;
constexpr int kHideCandidates = 16;

float Flat(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

AutoplayBot::AutoplayBot(uint64_t seed) : random_(seed) {}

vec2 AutoplayBot::StickFor(vec3 d) {
    const vec2 flat(d.x, d.z);
    const float len = glm::length(flat);
    return len > 1e-4f ? flat / len : vec2(0.0f);
}

bool AutoplayBot::Visible(World& world, const char* name) const {
    return UiSystem::Get(world).FindVisibleButton(world, name) != nullptr;
}

bool AutoplayBot::Press(World& world, const char* name) {
    if (!Visible(world, name)) return false;
    if (!UiSystem::Get(world).PressButtonNamed(world, name)) return false;
    ++buttonsPressed;
    lastButton_ = name;
    nextPressAt_ = world.time.unscaledTime + random_.Range(pressDelayMin, pressDelayMax);
    return true;
}

bool AutoplayBot::Find(World& world) {
    // Looked up again only when gone: the level's objects change with every load.
    if (!start_) start_ = Ref<GameStartBehaviour>(world.FindObjectOfType<GameStartBehaviour>());
    if (!level_) level_ = Ref<LevelView>(world.FindObjectOfType<LevelView>());
    if (!view_) view_ = Ref<GameView>(world.FindObjectOfType<GameView>());
    if (!camera_) camera_ = Ref<Camera>(Camera::Main());
    return start_ && level_;
}

void AutoplayBot::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Input) return;
    UnitView* self = nullptr;
    if (Find(world)) {
        const GameStartBehaviour* start = start_.Get();
        auto manager = start->GetContext() ? start->GetContext()->Get<GameManager>() : nullptr;
        // A play runs while the player has a unit (in a seek play from the seeker's release) and
        // until its outcome.
        if (manager && manager->Player() && !manager->Player()->IsDied() && !manager->IsDecided())
            self = manager->PlayerUnit();
    }
    const bool playing = self != nullptr;
    if (playing && !wasPlaying_) {
        ++levelPlaysSeen;
        hasGoal_ = false;
        nextPlanAt_ = 0.0;
        wanderUntil_ = 0.0;
        sweepUntil_ = 0.0;
        nextStuckCheckAt_ = world.time.time + 1.0;
        lastCheckPosition_ = self->GetTransform().Position();
        seeker_ = Cue{};
        cues_.clear();
        steerErrorAngle_ = 0.0;
    }
    wasPlaying_ = playing;
    if (playing) {
        const bool hiding = self->IsVictim();
        Look(world, *self, hiding);
        Steer(world, *self, hiding);
    } else {
        SetStick(world, vec2(0.0f));
    }
    if (playScreens) PlayScreens(world);
}

void AutoplayBot::SetStick(World& world, vec2 stick) {
    if (stick == stick_) return;
    stick_ = stick;
    world.input.SetGamepadStick(stick_);
}

// --- Screens ---------------------------------------------------------------------------------

void AutoplayBot::PlayScreens(World& world) {
    const double now = world.time.unscaledTime;
    if (now < nextPressAt_) return;
    nextPressAt_ = now + 0.1;
    // Which screen is up, from the screens themselves; the buttons are looked for (a walk over
    // the whole interface) only to press one.
    const GameView* view = view_.Get();
    const MenuHud* menu = view ? view->menuHud.Get() : nullptr;
    const EndGameHud* end = view ? view->endGameHud.Get() : nullptr;
    const char* screen = nullptr;
    if (Services::Get(world).Ads().IsShowingFullScreen()) {
        // Nobody presses through a full-screen advertisement; headless it ends by itself.
        if (!Visible(world, "AdClose")) return;
        screen = "ad";
    } else if (menu && menu->IsShown()) {
        screen = "menu";
    } else if (end && end->IsShown()) {
        screen = "end";
    }
    // A screen that has just come up gets a moment, as a user would look first.
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        if (screen) nextPressAt_ = now + random_.Range(pressDelayMin, pressDelayMax);
        return;
    }
    if (!screen) return;
    const std::string_view which = screen;
    if (which == "ad") {
        Press(world, "AdClose");
    } else if (which == "menu") {
        const bool seek = random_.Value() < seekChance;
        if (!Press(world, seek ? "BtnSeek" : "BtnHide")) Press(world, seek ? "BtnHide" : "BtnSeek");
    } else {
        Press(world, "BtnRestart");
    }
}

// --- What the user sees ------------------------------------------------------------------------

bool AutoplayBot::OnScreen(vec3 worldPosition) const {
    const Camera* camera = camera_.Get();
    if (!camera) return true;
    const vec3 v = camera->WorldToViewportPoint(worldPosition);
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

void AutoplayBot::Look(World& world, UnitView& self, bool hiding) {
    const double now = world.time.time;
    const LevelView* level = level_.Get();
    if (hiding) {
        const UnitView* seeker = level->units.empty() ? nullptr : level->units[0].Get();
        if (seeker && OnScreen(seeker->GetTransform().Position()))
            seeker_ = Cue{now, seeker->GetTransform().Position()};
        return;
    }
    // A seek play: the hiders are invisible; a puff shows where one set off.
    const GameView* view = view_.Get();
    const ComponentPoolFactory* puffs = view ? view->stepsEffectPool.Get() : nullptr;
    const Transform* content = puffs ? puffs->Content() : nullptr;
    if (!content) return;
    for (const Transform* puff : content->Children()) {
        if (!puff || !puff->GetGameObject()->ActiveSelf()) continue;
        const vec3 q = puff->Position();
        if (!OnScreen(q) || Flat(q, self.GetTransform().Position()) < kCueReach) continue;
        auto known = std::find_if(cues_.begin(), cues_.end(), [&](const Cue& c) { return Flat(c.position, q) < kCueMerge; });
        if (known != cues_.end())
            known->time = std::max(known->time, now);
        else
            cues_.push_back(Cue{now, q});
    }
    std::erase_if(cues_, [&](const Cue& c) { return now - c.time > skill.cueMemory; });
}

// --- Plans -------------------------------------------------------------------------------------

bool AutoplayBot::Walkable(World& world, vec3 point, vec3& onMesh) const {
    NavMeshHit hit;
    if (!NavigationSystem::Get(world).SamplePosition(point, 1.0f, hit)) return false;
    onMesh = hit.position;
    return true;
}

bool AutoplayBot::WallBetween(World& world, vec3 a, vec3 b) const {
    const vec3 up(0.0f, 1.0f, 0.0f);
    return Physics::Get(world).Linecast(a + up, b + up, world.layers.GetMask({"Wall", "Door"}));
}

vec3 AutoplayBot::RandomPointOfLevel(World& world) {
    vec4 b(-10.0f, -10.0f, 10.0f, 10.0f);
    if (const GameStartBehaviour* start = start_.Get())
        if (start->GetContext())
            if (auto model = start->GetContext()->Get<GameModel>()) b = model->levelBounds;
    for (int tries = 0; tries < 8; ++tries) {
        vec3 onMesh;
        const vec3 p(random_.Range(b.x, b.z), 0.0f, random_.Range(b.y, b.w));
        if (Walkable(world, p, onMesh)) return onMesh;
    }
    return vec3(0.0f);
}

bool AutoplayBot::PlanHide(World& world, UnitView& self, vec3& goal) {
    const vec3 p = self.GetTransform().Position();
    if (seeker_.time < 0.0) return false;  // nothing seen yet: stay put
    const vec3 s = seeker_.position;
    const float danger = Flat(p, s);
    const bool seen = danger < skill.sightDistance && !WallBetween(world, s, p);

    if (danger < skill.dangerDistance || seen) {
        // Run: the reachable point round about that is farthest from the seeker, better still
        // with a wall between.
        const vec2 away = glm::normalize(vec2(p.x - s.x, p.z - s.z) + vec2(1e-3f, 0.0f));
        float best = -1e9f;
        const float phase = random_.Range(0.0f, 360.0f / kFleeDirections);
        for (int i = 0; i < kFleeDirections; ++i) {
            const float a = glm::radians(phase + 360.0f * float(i) / kFleeDirections);
            const vec2 dir(std::cos(a), std::sin(a));
            vec3 candidate;
            if (!Walkable(world, p + vec3(dir.x, 0.0f, dir.y) * 5.0f, candidate)) continue;
            if (Flat(candidate, p) < 1.5f) continue;  // a wall right in front
            float score = Flat(candidate, s) + 2.0f * glm::dot(dir, away) + random_.Range(0.0f, 0.5f);
            if (WallBetween(world, s, candidate)) score += 5.0f;
            if (score > best) {
                best = score;
                goal = candidate;
            }
        }
        return best > -1e9f;
    }

    // Safe: free a caught unit in sight that the seeker has left.
    float nearest = 1e9f;
    bool found = false;
    for (const Ref<UnitView>& r : level_->units) {
        const UnitView* u = r.Get();
        if (!u || u == &self || u->index == 0 || !u->IsDied()) continue;
        const vec3 q = u->GetTransform().Position();
        if (!OnScreen(q) || Flat(q, s) < kSafeRescueDistance) continue;
        if (const float d = Flat(q, p); d < nearest) {
            nearest = d;
            goal = q;
            found = true;
        }
    }
    if (found) return true;

    // Keep a hiding place picked earlier until it is reached.
    if (hasGoal_ && Flat(goal_, p) > 0.3f && Flat(goal_, s) > skill.dangerDistance) {
        goal = goal_;
        return true;
    }
    // In the open: a nearby point with a wall between it and the seeker. Behind one already:
    // stand still, since a hider that sets off is heard.
    if (WallBetween(world, s, p)) return false;
    float best = -1e9f;
    for (int i = 0; i < kHideCandidates; ++i) {
        const vec2 r = random_.InsideUnitCircle() * 10.0f;
        vec3 candidate;
        if (!Walkable(world, p + vec3(r.x, 0.0f, r.y), candidate)) continue;
        if (!WallBetween(world, s, candidate)) continue;
        const float score = Flat(candidate, s) - 0.5f * Flat(candidate, p);
        if (score > best) {
            best = score;
            goal = candidate;
        }
    }
    return best > -1e9f;
}

bool AutoplayBot::PlanSeek(World& world, UnitView& self, vec3& goal) {
    const vec3 p = self.GetTransform().Position();
    const double now = world.time.time;
    // The freshest sign of a hider, until the trail there has gone cold.
    const Cue* fresh = nullptr;
    for (Cue& c : cues_) {
        if (Flat(c.position, p) < kCueReach) {
            c.time = -1e9;  // looked at: dropped at the next look
            sweepUntil_ = now + kSweepSeconds;
            continue;
        }
        if (!fresh || c.time > fresh->time) fresh = &c;
    }
    if (fresh) {
        goal = fresh->position;
        return true;
    }
    // Nothing to follow: search the level, one random point after another.
    if (hasGoal_ && Flat(goal_, p) > 1.0f) {
        goal = goal_;
        return true;
    }
    goal = RandomPointOfLevel(world);
    return true;
}

vec2 AutoplayBot::FollowPath(vec3 position) {
    // The last corner is the goal itself: a rescue needs the units to touch.
    auto reach = [&](size_t i) { return i + 1 == path_.corners.size() ? 0.2f : kCornerReach; };
    while (pathIndex_ < path_.corners.size() && Flat(path_.corners[pathIndex_], position) < reach(pathIndex_))
        ++pathIndex_;
    if (pathIndex_ >= path_.corners.size()) return vec2(0.0f);
    return StickFor(path_.corners[pathIndex_] - position);
}

vec2 AutoplayBot::Imperfect(vec2 stick, float dt) {
    // A thumb does not hold a heading exactly: the error wanders slowly within steerError.
    const double drift = double(skill.steerDrift) * dt;
    steerErrorAngle_ +=
        (random_.Range(-1.0f, 1.0f) * skill.steerError * 3.0f - steerErrorAngle_) * std::min(drift, 1.0);
    steerErrorAngle_ = std::clamp(steerErrorAngle_, double(-skill.steerError), double(skill.steerError));
    if (stick == vec2(0.0f)) return stick;
    const float a = glm::radians(float(steerErrorAngle_));
    const float c = std::cos(a), s = std::sin(a);
    return vec2(stick.x * c - stick.y * s, stick.x * s + stick.y * c);
}

void AutoplayBot::Steer(World& world, UnitView& self, bool hiding) {
    const vec3 p = self.GetTransform().Position();
    const double now = world.time.time;
    if (now >= nextPlanAt_) {
        nextPlanAt_ = now + skill.planInterval;
        vec3 goal(0.0f);
        const bool want = hiding ? PlanHide(world, self, goal) : PlanSeek(world, self, goal);
        hasGoal_ = want;
        goal_ = goal;
        pathIndex_ = 1;
        if (!want || !NavigationSystem::Get(world).CalculatePath(p, goal, path_)) {
            path_.ClearCorners();
            if (want) path_.corners = {p, goal};  // off the mesh: head straight for it
        }
    }
    vec2 stick = hasGoal_ ? FollowPath(p) : vec2(0.0f);
    if (!hiding && now < sweepUntil_) {
        // Looking round where a hider may stand: the radar sees ahead.
        sweepAngle_ += kSweepTurn * float(world.time.deltaTime);
        const float a = glm::radians(sweepAngle_);
        stick = vec2(std::cos(a), std::sin(a));
    }
    // Pushing without moving for a second means a wall or a corner: shove in a random direction.
    if (now >= nextStuckCheckAt_) {
        if (stick_ != vec2(0.0f) && Flat(p, lastCheckPosition_) < 0.3f) {
            const vec2 r = random_.InsideUnitCircle();
            wanderStick_ = glm::length(r) > 1e-3f ? glm::normalize(r) : vec2(1.0f, 0.0f);
            wanderUntil_ = now + 0.6;
            hasGoal_ = false;
        }
        lastCheckPosition_ = p;
        nextStuckCheckAt_ = now + 1.0;
    }
    if (now < wanderUntil_) stick = wanderStick_;
    SetStick(world, Imperfect(stick, float(world.time.deltaTime)));
}

}  // namespace hideout::alt
