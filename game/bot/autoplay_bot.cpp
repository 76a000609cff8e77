#include "game/bot/autoplay_bot.h"

#include "engine/services/services.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/boosters/item_booster.h"
#include "game/characters/coin_controller.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/bot/touch_tap.h"
#include "game/common/hide_position_manager.h"
#include "game/flow/character_manager.h"
#include "game/paint/foot_step_particle_controller.h"

namespace hideout {
namespace {

constexpr float kDangerDistance = 9.0f;      // [units] closer than this the seeker is a threat
constexpr float kSafeRescueDistance = 6.0f;  // [units] seeker this far from a caught hider
constexpr float kCueReach = 1.0f;            // [units] at a cue the trail has gone cold
constexpr float kSpotReach = 1.5f;           // [units] a hiding nook this near has been looked at
constexpr double kSweepSeconds = 1.2;        // [s] turning round at a nook or a cold cue
constexpr float kSweepTurn = 300.0f;         // [degrees/s] of the stick while turning round
constexpr float kCornerReach = 0.45f;        // [units] a path corner this near counts as reached
constexpr int kFleeDirections = 12;

float Flat(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

AutoplayBot::AutoplayBot(uint64_t seed) : random_(seed) {}

vec2 AutoplayBot::StickFor(vec3 d) {
    // The player controllers head along atan2(stick.y, stick.x) measured from +x towards +z, so
    // the stick's x is the world's x and its y the world's z.
    const vec2 flat(d.x, d.z);
    const float len = glm::length(flat);
    return len > 1e-4f ? flat / len : vec2(0.0f);
}

bool AutoplayBot::Visible(World& world, const char* name) const {
    return UiSystem::Get(world).FindVisibleButton(world, name) != nullptr;
}

bool AutoplayBot::Press(World& world, const char* name) {
    // A choice the screen does not offer (the lose screen shows skip or next, not both) is simply
    // not taken, nor one that something covers: the bot's thumb reaches only what a touch would.
    if (!Visible(world, name)) return false;
    std::string why;
    if (!TapButton(world, name, why)) return false;
    ++buttonsPressed;
    lastButton_ = name;
    nextPressAt_ = world.time.unscaledTime + random_.Range(pressDelayMin, pressDelayMax);
    return true;
}

void AutoplayBot::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Input) return;
    // A level play runs while the character the user steers is playing: the hiders start half
    // a second into the countdown, the seeker at its end, and both stop at the outcome.
    bool seekMode = false;
    Character* self = PlayerCharacter(seekMode);
    const bool playing = self && self->isPlaying;
    if (playing && !wasPlaying_) {
        ++levelPlaysSeen;
        hasGoal_ = false;
        nextPlanAt_ = 0.0;
        wanderUntil_ = 0.0;
        nextStuckCheckAt_ = world.time.time + 1.0;
        careless_ = random_.Value() < choices.carelessPlay;
        for (Sighting& sighting : sightings_) sighting = Sighting{};
        cues_.clear();
        lastHiderState_.clear();
        spotVisitedAt_.clear();
        steerErrorAngle_ = 0.0;
        sweepUntil_ = 0.0;
    }
    if (!playing && wasPlaying_) spunThisWin_ = false;
    wasPlaying_ = playing;

    if (playing) {
        Look(world, *self, seekMode);
        Steer(world, *self, seekMode);
    } else if (stick_ != vec2(0.0f)) {
        stick_ = vec2(0.0f);
        world.input.SetGamepadStick(stick_);
    }
    if (playScreens) PlayScreens(world);
}

// --- Screens ---------------------------------------------------------------------------------

void AutoplayBot::PlayScreens(World& world) {
    const double now = world.time.unscaledTime;
    if (now < nextPressAt_) return;
    // Nobody can press through a full-screen advertisement; headless it has no close button and
    // ends by itself.
    if (Services::Get(world).Ads().IsShowingFullScreen() && !Visible(world, "AdClose")) return;
    // Looking for buttons costs a walk over the UI: a few times a second is quick enough.
    nextPressAt_ = now + 0.1;

    static const char* const kLoseBoosters[] = {"LoseSpeedUp", "LoseIgnoreWall", "LoseInvisible"};
    // Panels first: they lie over the start and outcome screens, whose buttons stay visible
    // (though out of reach) under them.
    const char* screen = nullptr;
    if (Visible(world, "AdClose"))
        screen = "ad";
    else if (Visible(world, "RateSubmit"))
        screen = "rate";
    else if (Visible(world, "SettingsClose"))
        screen = "settings";
    else if (Visible(world, "DebugClose"))
        screen = "debug";
    else if (Visible(world, "ShopClose"))
        screen = "shop";
    else if (Visible(world, "ButtonHide") || Visible(world, "ButtonSeek"))
        screen = "start";
    else if (Visible(world, "WinNext") || Visible(world, "WinSpin") || Visible(world, "WinReplay"))
        screen = "win";
    else if (Visible(world, "LoseReplay") || Visible(world, "LoseNext") || Visible(world, "LoseSkip"))
        screen = "lose";
    // A screen that has just come up gets a moment to settle, as a user would look first.
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        starsGiven_ = 0;
        if (screen) nextPressAt_ = now + random_.Range(pressDelayMin, pressDelayMax);
        return;
    }
    if (!screen) return;
    const std::string_view which = screen;

    if (which == "ad") {
        Press(world, "AdClose");
    } else if (which == "rate") {
        // A star first (the prompt opens at five), then submit; four or five stars mark the
        // game rated, fewer bring the prompt back at a later rate level.
        if (starsGiven_ == 0) {
            const int stars = random_.Value() < choices.fiveStars ? 5 : random_.Range(1, 5);
            if (Press(world, ("RateStar" + std::to_string(stars)).c_str())) starsGiven_ = stars;
        } else {
            Press(world, "RateSubmit");
        }
    } else if (which == "settings") {
        Press(world, "SettingsClose");
    } else if (which == "debug") {
        Press(world, "DebugClose");
    } else if (which == "shop") {
        Press(world, "ShopClose");
    } else if (which == "start") {
        if (random_.Value() < choices.shopOnStart && Press(world, "ButtonShop")) return;
        if (random_.Value() < choices.settingsOnStart && Press(world, "ButtonSettings")) return;
        if (random_.Value() < choices.boosterOnStart) {
            const std::string booster = "ButtonBooster" + std::to_string(random_.Range(0, 3));
            if (Press(world, booster.c_str())) return;
        }
        // Mostly alternate the modes, now and then play the same one twice.
        if (random_.Value() < 0.8f) preferSeek_ = !preferSeek_;
        const char* first = preferSeek_ ? "ButtonSeek" : "ButtonHide";
        const char* second = preferSeek_ ? "ButtonHide" : "ButtonSeek";
        if (!Press(world, first)) Press(world, second);
    } else if (which == "win") {
        if (!spunThisWin_ && random_.Value() < choices.spinOnWin && Press(world, "WinSpin")) {
            spunThisWin_ = true;
            return;
        }
        if (random_.Value() < choices.replayOnWin && Press(world, "WinReplay")) return;
        if (!Press(world, "WinNext")) Press(world, "WinReplay");
    } else {
        const float r = random_.Value();
        if (r < choices.skipOnLose && Press(world, "LoseSkip")) return;
        if (r < choices.skipOnLose + choices.boosterOnLose && Press(world, kLoseBoosters[random_.Range(0, 3)])) return;
        if (random_.Value() < choices.replayOnLose && Press(world, "LoseReplay")) return;
        if (!Press(world, "LoseNext")) Press(world, "LoseReplay");
    }
}

// --- Steering --------------------------------------------------------------------------------

Character* AutoplayBot::PlayerCharacter(bool& seekMode) const {
    if (!CharacterManager::IsInstanceExisting()) return nullptr;
    CharacterManager* roster = CharacterManager::Instance();
    if (Seeker* s = roster->seeker.Get(); s && s->isPlayer) {
        seekMode = true;
        return s;
    }
    for (const Ref<Hider>& r : roster->hiders)
        if (Hider* h = r.Get(); h && h->isPlayer) return h;
    return nullptr;
}

bool AutoplayBot::Walkable(World& world, vec3 point, vec3& onMesh) const {
    NavMeshHit hit;
    if (!NavigationSystem::Get(world).SamplePosition(point, 1.0f, hit)) return false;
    onMesh = hit.position;
    return true;
}

// --- What the user sees ------------------------------------------------------------------------

bool AutoplayBot::OnScreen(vec3 worldPosition) const {
    const Camera* camera = camera_.Get();
    if (!camera) return true;  // no camera to judge by: everything counts as seen
    const vec3 v = camera->WorldToViewportPoint(worldPosition);
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

void AutoplayBot::Look(World& world, Character& self, bool seekMode) {
    if (!camera_) camera_ = Camera::Main();
    const double now = world.time.time;
    CharacterManager* roster = CharacterManager::Instance();
    if (!seekMode) {
        Sighting& sighting = sightings_[sightingNext_];
        sightingNext_ = (sightingNext_ + 1) % kSightings;
        sighting = Sighting{};
        Seeker* seeker = roster->seeker.Get();
        if (!seeker) return;
        sighting.time = now;
        const vec3 s = seeker->GetTransform().Position();
        const Camera* camera = camera_.Get();
        if (!skill.onlyWhatIsOnScreen || !camera || OnScreen(s)) {
            sighting.position = s;
            sighting.onScreen = true;
            return;
        }
        // Off screen the edge pointer shows only the direction: take the seeker to be a little
        // past the edge of the screen that way.
        vec3 v = camera->WorldToViewportPoint(s);
        vec2 d(v.x - 0.5f, v.y - 0.5f);
        if (v.z < 0.0f) d = -d;
        const float reach = std::max(std::abs(d.x), std::abs(d.y));
        const vec2 edge = reach > 1e-4f ? vec2(0.5f) + d * (0.5f / reach) : vec2(0.5f, 1.0f);
        const float groundY = self.GetTransform().Position().y;
        auto ground = [&](vec2 viewport) {
            const Ray ray = camera->ViewportPointToRay(vec3(viewport, 0.0f));
            const float t = std::abs(ray.direction.y) > 1e-4f ? (groundY - ray.origin.y) / ray.direction.y : 0.0f;
            return ray.GetPoint(std::max(t, 0.0f));
        };
        const vec3 centre = ground(vec2(0.5f));
        const vec3 rim = ground(edge);
        vec3 out = rim - centre;
        out.y = 0.0f;
        const float len = glm::length(out);
        sighting.position = len > 1e-3f ? rim + out / len * skill.offScreenMargin : rim;
        sighting.onScreen = false;
        return;
    }

    // Seek mode: the hiders cannot be seen, only the puff of a hider setting off and the prints
    // of one that walked through paint, where they happen on screen.
    const HiderList& hiders = roster->hiders;
    cues_.resize(hiders.size());
    lastHiderState_.resize(hiders.size(), -1);
    for (size_t i = 0; i < hiders.size(); ++i) {
        Hider* h = hiders[i].Get();
        if (!h) continue;
        const int state = int(h->state);
        const bool setOff = h->state == Hider::State::Move && lastHiderState_[i] != state;
        lastHiderState_[i] = state;
        if (h->state == Hider::State::Caught) {
            cues_[i] = Cue{};
            continue;
        }
        const vec3 q = h->GetTransform().Position();
        bool shows = !skill.onlyWhatIsOnScreen;
        if (!shows && OnScreen(q)) {
            const auto* prints = h->GetGameObject()->GetComponent<FootStepParticleController>();
            shows = setOff || (prints && prints->Enabled() && prints->canSpawn && h->state == Hider::State::Move);
        }
        if (shows) cues_[i] = Cue{now, q};
    }
}

AutoplayBot::Sighting AutoplayBot::SeekerSeen(double now) const {
    // The newest sighting at least reactionTime old; the oldest there is early in a play.
    Sighting best;
    Sighting oldest;
    for (const Sighting& s : sightings_) {
        if (s.time < 0.0) continue;
        if (s.time <= now - skill.reactionTime + 1e-6 && s.time > best.time) best = s;
        if (oldest.time < 0.0 || s.time < oldest.time) oldest = s;
    }
    return best.time >= 0.0 ? best : oldest;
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

// --- Plans -------------------------------------------------------------------------------------

bool AutoplayBot::PlanHide(World& world, Hider& self, vec3 s, vec3& goal) {
    if (self.state == Hider::State::Caught) return false;
    const vec3 p = self.GetTransform().Position();
    const float danger = Flat(p, s);

    if (danger < kDangerDistance) {
        // Flee: the reachable point around us farthest from the seeker, better still with a wall
        // between, and never past it.
        const LayerMask walls = world.layers.GetMask({"Wall", "Door"});
        Physics& physics = Physics::Get(world);
        const vec2 away = glm::normalize(vec2(p.x - s.x, p.z - s.z) + vec2(1e-3f, 0.0f));
        float best = -1e9f;
        const float phase = random_.Range(0.0f, 360.0f / kFleeDirections);
        for (int i = 0; i < kFleeDirections; ++i) {
            const float a = glm::radians(phase + 360.0f * float(i) / kFleeDirections);
            const vec2 dir(std::cos(a), std::sin(a));
            vec3 candidate;
            if (!Walkable(world, p + vec3(dir.x, 0.0f, dir.y) * 4.0f, candidate)) continue;
            if (Flat(candidate, p) < 1.5f) continue;  // a wall right in front
            float score = Flat(candidate, s) + 2.0f * glm::dot(dir, away);
            const vec3 up(0.0f, 1.0f, 0.0f);
            if (physics.Linecast(s + up, candidate + up, walls)) score += 4.0f;
            score += random_.Range(0.0f, 0.5f);
            if (score > best) {
                best = score;
                goal = candidate;
            }
        }
        return best > -1e9f;
    }

    // Safe: free a caught hider in sight that the seeker has moved away from.
    CharacterManager* roster = CharacterManager::Instance();
    float nearest = 1e9f;
    bool found = false;
    for (const Ref<Hider>& r : roster->hiders) {
        Hider* h = r.Get();
        if (!h || h == &self || h->state != Hider::State::Caught || !h->canBeRescued) continue;
        const vec3 q = h->GetTransform().Position();
        if (skill.onlyWhatIsOnScreen && !OnScreen(q)) continue;
        if (Flat(q, s) < kSafeRescueDistance) continue;
        if (const float d = Flat(q, p); d < nearest) {
            nearest = d;
            goal = q;
            found = true;
        }
    }
    if (found) return true;

    // Now and then a pickup on the way; otherwise stand still, since a moving hider can be heard.
    if (random_.Value() < choices.pickupDetour * skill.planInterval) {
        auto wanted = [&](vec3 q, float within) {
            return Flat(q, p) < within && Flat(q, s) > kDangerDistance && (!skill.onlyWhatIsOnScreen || OnScreen(q));
        };
        // The first in the world's order, searched without a list.
        if (const CoinController* c = world.FindFirstObjectOfType<CoinController>(
                [&](const CoinController* coin) { return wanted(coin->GetTransform().Position(), 8.0f); })) {
            goal = c->GetTransform().Position();
            return true;
        }
        if (const ItemBooster* b = world.FindFirstObjectOfType<ItemBooster>(
                [&](const ItemBooster* item) { return wanted(item->GetTransform().Position(), 10.0f); })) {
            goal = b->GetTransform().Position();
            return true;
        }
    }
    // Keep a goal picked earlier until it is reached.
    if (hasGoal_ && Flat(goal_, p) > 0.1f && Flat(goal_, s) > kDangerDistance) {
        goal = goal_;
        return true;
    }
    return false;
}

bool AutoplayBot::PlanSeek(World& world, Seeker& self, vec3& goal) {
    const vec3 p = self.GetTransform().Position();
    const double now = world.time.time;
    if (!skill.onlyWhatIsOnScreen) {
        float nearest = 1e9f;
        bool found = false;
        ForEachHider(self.Hiders() ? self.Hiders() : &CharacterManager::Instance()->hiders, [&](Hider* h) {
            if (h->state == Hider::State::Caught || !h->GetGameObject()->ActiveInHierarchy()) return;
            const vec3 q = h->GetTransform().Position();
            if (const float d = Flat(q, p); d < nearest) {
                nearest = d;
                goal = q;
                found = true;
            }
        });
        return found;
    }

    // The freshest sign of a hider, until the trail there has gone cold.
    const Cue* fresh = nullptr;
    for (Cue& c : cues_) {
        if (c.time < 0.0 || now - c.time > skill.cueMemory) continue;
        if (Flat(c.position, p) < kCueReach) {
            c = Cue{};
            sweepUntil_ = now + kSweepSeconds;
            continue;
        }
        if (!fresh || c.time > fresh->time) fresh = &c;
    }
    if (fresh) {
        goal = fresh->position;
        return true;
    }

    // Nothing to follow: go round the level's nooks, the least recently looked at first, nearer
    // ones before farther ones, as a player who knows the level does.
    HidePositionManager* spots = HidePositionManager::current.Get();
    if (!spots || spots->positions.empty()) return false;
    spotVisitedAt_.resize(spots->positions.size(), -1e9);
    int pick = -1;
    float best = -1e9f;
    for (size_t i = 0; i < spots->positions.size(); ++i) {
        const vec3 q = spots->positions[i];
        if (Flat(q, p) < kSpotReach) {
            if (now - spotVisitedAt_[i] > 2.0 * kSweepSeconds) sweepUntil_ = now + kSweepSeconds;
            spotVisitedAt_[i] = now;
            continue;
        }
        const float age = float(std::min(now - spotVisitedAt_[i], 30.0));
        const float score = age - 0.8f * Flat(q, p) + random_.Range(0.0f, 1.0f);
        if (score > best) {
            best = score;
            pick = int(i);
        }
    }
    if (pick < 0) return false;
    goal = spots->positions[size_t(pick)];
    return true;
}

vec2 AutoplayBot::FollowPath(vec3 position) {
    // The last corner is the goal itself: a rescue needs the hiders to touch.
    auto reach = [&](size_t i) { return i + 1 == path_.corners.size() ? 0.1f : kCornerReach; };
    while (pathIndex_ < path_.corners.size() && Flat(path_.corners[pathIndex_], position) < reach(pathIndex_))
        ++pathIndex_;
    if (pathIndex_ >= path_.corners.size()) return vec2(0.0f);
    return StickFor(path_.corners[pathIndex_] - position);
}

void AutoplayBot::Steer(World& world, Character& character, bool seekMode) {
    Character* self = &character;
    const vec3 p = self->GetTransform().Position();
    const double now = world.time.time;

    if (now >= nextPlanAt_) {
        nextPlanAt_ = now + skill.planInterval;
        vec3 goal(0.0f);
        bool want = false;
        Seeker* seeker = CharacterManager::Instance()->seeker.Get();
        if (careless_) {
            want = !seekMode && seeker;
            if (want) goal = seeker->GetTransform().Position();
        } else if (seekMode) {
            want = PlanSeek(world, static_cast<Seeker&>(*self), goal);
        } else {
            const Sighting seen = SeekerSeen(now);
            const vec3 s = seeker && seen.time >= 0.0 ? seen.position : p + vec3(0, 0, 1000);
            want = PlanHide(world, static_cast<Hider&>(*self), s, goal);
        }
        hasGoal_ = want;
        goal_ = goal;
        pathIndex_ = 1;
        if (!want || !NavigationSystem::Get(world).CalculatePath(p, goal, path_)) {
            path_.ClearCorners();
            if (want) path_.corners = {p, goal};  // off the mesh: head straight for it
        }
    }

    vec2 stick = hasGoal_ ? FollowPath(p) : vec2(0.0f);
    if (seekMode && now < sweepUntil_) {
        // Turning round where a hider may stand: the catch needs it in front.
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
        }
        lastCheckPosition_ = p;
        nextStuckCheckAt_ = now + 1.0;
    }
    if (now < wanderUntil_) stick = wanderStick_;
    if (!careless_) stick = Imperfect(stick, float(world.time.deltaTime));
    if (stick != stick_) {
        stick_ = stick;
        world.input.SetGamepadStick(stick_);
    }
}

}  // namespace hideout
