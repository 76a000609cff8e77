#include "game/layout/game_sounds.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/boosters/item_booster.h"
#include "game/characters/character.h"
#include "game/characters/coin_controller.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/profile/game_prefs.h"

namespace hideout {

namespace {

AudioSource* Source(World& world, GameObject& parent, const char* name, std::shared_ptr<AudioClip> clip,
                    AudioMixerGroup* group, bool loop) {
    GameObject* o = world.CreateObject(name, &parent.GetTransform());
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = loop;
    s->loop = loop;
    s->outputAudioMixerGroup = group;
    s->clip = std::move(clip);
    return s;
}

}  // namespace

std::shared_ptr<AudioClip> GameSounds::Load(World& world, const std::string& name) {
    return AudioClip::LoadSound(world.ContentPath("sounds/" + name));
}

GameSounds* GameSounds::Create(World& world, GameObject& parent) {
    AudioMixer& mixer = AudioSystem::Get(world).Mixer();
    auto* sounds = parent.AddComponent<GameSounds>();
    sounds->coin = Load(world, "coin");
    sounds->catchClip = Load(world, "catch");
    sounds->booster = Load(world, "booster");
    sounds->music = Source(world, parent, "Music", Load(world, "music"), mixer.Music(), true);
    sounds->effects = Source(world, parent, "Effects", nullptr, mixer.Effects(), false);
    sounds->win = Source(world, parent, "Win", Load(world, "win"), mixer.Effects(), false);
    sounds->lose = Source(world, parent, "Lose", Load(world, "lose"), mixer.Effects(), false);
    return sounds;
}

void GameSounds::Awake() {
    CoinController::CoinCollectedEvent.Add(
        Callback<Character*, CoinController*>::Member(this, &GameSounds::OnCoinCollected));
}

void GameSounds::OnDestroy() {
    CoinController::CoinCollectedEvent.Remove(
        Callback<Character*, CoinController*>::Member(this, &GameSounds::OnCoinCollected));
}

void GameSounds::PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (AudioSource* s = effects.Get(); s && clip) s->PlayOneShot(clip, volume);
}

// Sounds are not placed in space, so a coin a computer hider takes far away would only confuse:
// the steered character's pickups are the ones heard.
void GameSounds::OnCoinCollected(Character* character, CoinController*) {
    if (character && character->isPlayer) PlayEffect(coin);
}

void GameSounds::DressHider(GameObject& root) {
    // Every catch already sounds the cage (its caught and rescued sounds come with the character
    // template); the steered seeker's own catches add the swoosh.
    if (Hider* hider = root.GetComponent<Hider>()) {
        Ref<GameSounds> self(this);
        hider->OnGetCaught.Add(Callback<Hider*>([self](Hider* h) {
            GameSounds* s = self.Get();
            Seeker* seeker = h ? h->seeker.Get() : nullptr;
            if (s && seeker && seeker->isPlayer) s->PlayEffect(s->catchClip);
        }));
    }
}

void GameSounds::DressLevel(GameObject& root) {
    for (ItemBooster* pickup : root.GetComponentsInChildren<ItemBooster>(true))
        if (GameObject* v = pickup->visual.Get()) pickups_.push_back({v, v->ActiveSelf()});
}

// A switch that is off stays off: whatever turns a group back up (the advertisement's audio resume
// sets both to full volume) must not bring back what the player silenced. Only a group that is
// audible is looked up in the preferences.
void GameSounds::HoldSwitchedOffGroups() {
    AudioMixer& mixer = AudioSystem::Get(GetWorld()).Mixer();
    static constexpr const char* kSwitches[2][2] = {{"MusicVolume", "music"}, {"EffectVolume", "sound"}};
    for (const auto& sw : kSwitches) {
        float db = AudioMixer::kSilentDb;
        if (mixer.GetFloat(sw[0], db) && db > AudioMixer::kSilentDb && GamePrefs::Get(GetWorld()).GetInt(sw[1], 1) != 1)
            mixer.SetFloat(sw[0], AudioMixer::kSilentDb);
    }
}

void GameSounds::Update() {
    HoldSwitchedOffGroups();
    bool gone = false;
    for (WatchedPickup& p : pickups_) {
        GameObject* v = p.visual.Get();
        if (!v) {
            gone = true;
            continue;
        }
        const bool shown = v->ActiveSelf();
        if (p.shown && !shown) PlayEffect(booster);
        p.shown = shown;
    }
    if (gone) std::erase_if(pickups_, [](const WatchedPickup& p) { return !p.visual.Get(); });
}

void GameSounds::OnApplicationPause(bool paused) {
    AudioSource* m = music.Get();
    if (!m) return;
    if (paused && m->IsPlaying()) {
        m->Pause();
        musicPausedByUs_ = true;
    } else if (!paused && musicPausedByUs_) {
        m->UnPause();
        musicPausedByUs_ = false;
    }
}

}  // namespace hideout
