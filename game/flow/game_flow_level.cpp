// GameFlow: building, placing and clearing levels, and the roster's skin changes.
#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/flow/character_manager.h"
#include "game/flow/character_points.h"
#include "game/flow/game_flow.h"
#include "game/flow/level_asset.h"
#include "game/flow/level_controller.h"
#include "game/monetization/app_event_tracker.h"
#include "game/profile/user_data.h"
#include "game/screens/play_view.h"
#include "game/screens/start_view.h"

namespace hideout {

// Maps a profile level to a template by wrapping round the list, so levels can go on past the
// number of templates. With 3 templates, level 3 gives index 2, level 4 gives 0 and level 5 gives
// 1. An empty list gives -1, which LoadLevel takes as nothing to load.
int GameFlow::TemplateIndexForLevel(int level) const {
    const int n = int(levelTemplates.size());
    if (n == 0) return -1;
    if (level < 1) {
        Log::Warning(Str("GameFlow: level ", level, " is below 1; playing level 1's template"));
        // Without this, level 0 would give (0 - 1) % n, a negative index that LoadLevel would
        // mistake for an empty template list.
        level = 1;
    }
    return (level - 1) % n;
}

Color GameFlow::CurrentBackground() const {
    return materialBackground ? materialBackground->GetMainColor() : Color(0.0f);
}

Color GameFlow::CurrentFog() const { return RenderSystem::Get(GetWorld()).settings.fogColor; }

void GameFlow::ApplyBackground(Color background, Color fog) {
    if (materialBackground) materialBackground->SetMainColor(background);
    RenderSystem::Get(GetWorld()).settings.fogColor = fog;
}

// Builds the level for the profile's current number and makes it levelInstance. ClearLevel has to
// run first when a level is already on show: it moves the old levelInstance aside or destroys it,
// while this method simply overwrites the field. isReplay must hold its final value before either
// call, since both branch on it. The play state is reset before the screens and the roster are set
// up, and the background and camera come last because they need the level's colours and points.
void GameFlow::LoadLevel() {
    World& world = GetWorld();
    UserData& profile = UserData::Loaded();
    // Only a new level moves forward: the first stands at the starting z, the next at 40, then 80.
    // A replay keeps the position and the count, so it is built where the level before it stood.
    if (!isReplay && !isFirstLoaded) {
        loadNewMapTimeCount += 1;
        levelPosition.z += kLevelSpacing;
    }
    const int index = TemplateIndexForLevel(profile.level);
    if (index < 0) {
        Log::Error("GameFlow: there are no level templates to load");
        return;
    }
    const Template& tmpl = levelTemplates[size_t(index)];
    Trace::Emit("level_loaded", {{"level", profile.level}, {"template", index}, {"replay", isReplay}});
    levelPosition.y += tmpl.data.value("offsetY", 0.0f);

    // The position is written into a copy because the entry in levelTemplates is used again when
    // the level number wraps round or the level is replayed.
    Template placed = tmpl;
    placed.data["position"] = {levelPosition.x, levelPosition.y, levelPosition.z};
    GameObject* root = world.Instantiate(placed);
    LevelController* level = root ? root->GetComponent<LevelController>() : nullptr;
    if (!level) {
        Log::Error(Str("GameFlow: level template '", tmpl.name, "' built no LevelController"));
        // A root without a LevelController is destroyed at once, since levelInstance never comes
        // to refer to it and ClearLevel could not find it later.
        if (root) world.Destroy(root);
        return;
    }
    levelInstance = level;
    // Counts replays in a row: two replays of a level give 2, and the next new level sets it back
    // to 0.
    loseThisLevelTimeCount = isReplay ? loseThisLevelTimeCount + 1 : 0;

    // The navigation data is added at the same position as the level's objects, so the two line
    // up. The handle is kept for ClearLevel to remove it.
    if (level->asset)
        if (const auto& nav = level->asset->NavigationData())
            currentNavigationData = NavigationSystem::Get(world).AddNavMeshData(nav, levelPosition);

    play_.Reset(level->duration, int(level->minHiderSeekCount));  // catches truncated toward zero

    if (PlayView* play = playView.Get()) play->SetCount(0, true);
    if (StartView* start = startView.Get()) {
        start->Open();
        start->SetLevel(profile.level);
        start->SetCoin(profile.coin);
    }

    CharacterManager* roster = characterManager.Get();
    CharacterPoints* points = level->characterPoints.Get();
    if (roster) {
        roster->Spawn();
        const std::string startAnimation = points ? points->startAnimation : "Idle";
        if (Seeker* seeker = roster->seeker.Get())
            if (Animator* a = seeker->animator.Get()) {
                a->Play(startAnimation);
                // The flag is true only when the level starts its characters in "Idle"; with
                // another start animation it is false.
                a->SetBool("ground", startAnimation == "Idle");
            }
        for (auto& ref : roster->hiders)
            if (Hider* h = ref.Get())
                if (Animator* a = h->animator.Get()) {
                    a->Play(startAnimation);
                    a->Play("idle", 0, 0.0f);
                }
        if (points) {
            if (Seeker* seeker = roster->seeker.Get()) PlaceCharacter(seeker, points->GetPosition(-1), true);
            // Hider i takes the point at entry i, so hider 0 stands at point 3 and hider 5 at
            // point 0. The loop also stops at the roster's size, and an empty slot leaves its
            // point unused.
            static constexpr int kHiderPoints[kHiderCount] = {3, 5, 1, 2, 4, 0};
            for (size_t i = 0; i < roster->hiders.size() && i < size_t(kHiderCount); ++i)
                if (Hider* h = roster->hiders[i].Get()) PlaceCharacter(h, points->GetPosition(kHiderPoints[i]), false);
        }
    }

    // Index -1 is the seeker's point, so the camera centres on where the seeker stands. A level
    // without points uses its own position.
    const vec3 centre = points ? points->GetPosition(-1) : levelPosition;
    const Color wall = level->materialWallColour;
    const Color floor = level->materialFloorColour;
    // The first level has nothing to move away from, so camera and colours are set at once and
    // OnLevelTransitionEnd is not called.
    if (isFirstLoaded) {
        isFirstLoaded = false;
        camera.JumpToStart(centre);
        ApplyBackground(wall, floor);
    } else {
        // The starting colours are read once, before the blend. Reading them on each step would
        // blend from an already blended colour and bend the straight fade. The wall colour goes to
        // the background material and the floor colour to the fog.
        const Color b0 = CurrentBackground(), f0 = CurrentFog();
        // The tween and the camera move can outlast this object, so their callbacks hold a Ref and
        // test it before use.
        Ref<GameFlow> self(this);
        TweenManager::Of(world).Value(0.0f, 1.0f, 1.5f, [self, b0, f0, wall, floor](float t) {
            if (self) self->ApplyBackground(b0 * (1.0f - t) + wall * t, f0 * (1.0f - t) + floor * t);
        });
        camera.MoveToStart(centre, 1.5f, [self] {
            if (self) self->OnLevelTransitionEnd();
        });
    }

    Log::Info(Str("GameFlow: level ", profile.level, " '", tmpl.name, "' placed at z ", levelPosition.z,
                  isReplay ? " (replay)" : "", ", ", FormatTime(play_.Duration())));
    AppEventTracker::PushLevelEvent(profile.level, true, isReplay);
    if (profile.dayActive == 1) AppEventTracker::PushLevelDay0Event(profile.level, "start", GameModeText(mode));
}

// Runs when the camera has reached the new level. The level left behind is kept until now so that
// it stays in view during the move.
void GameFlow::OnLevelTransitionEnd() {
    if (LevelController* previous = levelInstancePrevious.Get()) GetWorld().Destroy(previous->GetGameObject());
    levelInstancePrevious.Reset();
    // One step per newly placed level, taken once: a replay places none, and stepping again at an
    // unchanged count carried a block off from under the levels still to come.
    const int blocks = int(envBlocks.size());
    // Starts after the last count handled, so if a move was cut short and its call never came, the
    // next one makes up the missed steps.
    for (int count = sceneryStepCount_ + 1; count <= loadNewMapTimeCount; ++count) {
        // A block leaps at counts 4, 7, 10 and so on. With two blocks, count 4 moves block 0,
        // count 7 block 1 and count 10 block 0 again. Each block then leaps 240 units every six
        // levels, which is the 6 * 40 units the levels advance. Count 1 is left out because 1 / 3
        // - 1 is -1, which would wrap to the last block.
        if (blocks == 0 || count == 1 || count % 3 != 1) continue;
        const int index = ((count / 3 - 1) % blocks + blocks) % blocks;
        if (GameObject* block = envBlocks[size_t(index)].Get())
            block->GetTransform().SetPosition(block->GetTransform().Position() + vec3(0.0f, 0.0f, kEnvBlockStep));
    }
    sceneryStepCount_ = std::max(sceneryStepCount_, loadNewMapTimeCount);
}

void GameFlow::StartLevelSequence(Sequence sequence) { levelSequences_.push_back(StartSequence(std::move(sequence))); }

void GameFlow::StopLevelSequences() {
    for (const SequenceHandle& h : levelSequences_) StopSequence(h);
    levelSequences_.clear();
}

// Takes down the level on show and leaves levelInstance empty for LoadLevel. What happens to the
// old level depends on isReplay, which describes the level about to be loaded.
void GameFlow::ClearLevel() {
    // A play's pending steps (a countdown, the win screen's delay) would otherwise run on the
    // next level: the debug panel can load one in the middle of a play.
    StopLevelSequences();
    CloseMovementHint();
    ++playNumber_;  // what was chosen on the play being cleared no longer applies
    HideRadar();
    if (CharacterManager* roster = characterManager.Get()) roster->Clear();
    // LoadLevel stores the next level's data in this same field, so the old data is removed while
    // its handle is still held.
    if (currentNavigationData.Valid()) currentNavigationData.Remove();
    if (LevelController* level = levelInstance.Get()) {
        if (isReplay) {
            // The replayed level is built at this same position, so the old one cannot wait for
            // the camera move without the two overlapping.
            GetWorld().Destroy(level->GetGameObject());
        } else {
            // Only one level waits for its camera move to end: one still waiting (a second load
            // within the move, or a move cut short) goes now, or nothing would ever destroy it.
            if (LevelController* older = levelInstancePrevious.Get()) GetWorld().Destroy(older->GetGameObject());
            levelInstancePrevious = level;
        }
    }
    levelInstance.Reset();
    PlayBoosters::StopAll();
}

void GameFlow::PlaceCharacter(Character* character, vec3 position, bool isSeeker) {
    if (!character) return;
    Transform& t = character->GetTransform();
    t.SetPosition(position);
    // The seeker always faces the same way, while each hider gets a random turn about the up axis.
    const float yaw = isSeeker ? 90.0f : GetWorld().random.Range(0.0f, 360.0f);
    t.SetRotation(glm::angleAxis(glm::radians(yaw), kUp));
}

// --- Shop changes ------------------------------------------------------------------------------

namespace {
// The template of the profile's selected hider or seeker skin, else the default skin's (logged).
const Template* SelectedSkinTemplate(CharacterManager& roster, bool seeker) {
    const std::string& id = seeker ? UserData::Loaded().currentSeekerId : UserData::Loaded().currentHiderId;
    const char* kind = seeker ? "seeker" : "hider";
    const Template* t = seeker ? roster.GetSeekerTemplate(id) : roster.GetHiderTemplate(id);
    if (!t)
        t = seeker ? roster.GetSeekerTemplate(UserData::kDefaultSeekerId)
                   : roster.GetHiderTemplate(UserData::kDefaultHiderId);
    // The result is null only when the default skin has no template either. The second warning
    // compares ids, so it also reports a lookup that returned some other skin's template.
    if (!t)
        Log::Warning(Str("GameFlow: no ", kind, " template for the selected skin '", id, "'"));
    else if (roster.SkinId(*t) != id)
        Log::Warning(
            Str("GameFlow: no ", kind, " template has the skin id '", id, "'; using '", roster.SkinId(*t), "'"));
    return t;
}
}  // namespace

void GameFlow::ReplaceAllHidersWithSelectedSkin() {
    CharacterManager* roster = characterManager.Get();
    if (!roster) return;
    // Without a template the hiders keep their present skin, but the profile is still saved.
    if (const Template* t = SelectedSkinTemplate(*roster, false))
        for (int i = 0; i < kHiderCount && size_t(i) < roster->hiders.size(); ++i) roster->ReplaceHider(i, *t);
    SaveProfile("a hider skin change");
}

void GameFlow::ReplaceSeekerWithSelectedSkin() {
    CharacterManager* roster = characterManager.Get();
    if (!roster) return;
    if (const Template* t = SelectedSkinTemplate(*roster, true)) roster->ReplaceSeeker(*t);
    SaveProfile("a seeker skin change");
}

}  // namespace hideout
