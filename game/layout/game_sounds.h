#pragma once
// GameSounds: the game's shipped sounds (content/sounds) and the sources of the scene that play
// them. The music loop plays on the mixer's Music group from the start, through menus and play;
// the jingles and effects go through Effects, so the settings' music and sound switches reach
// them. It plays the level's pickups (coins and boosters the steered character takes) and the
// steered seeker's catches itself (the cages' caught and rescued sounds come with the character
// templates). On the application pause it pauses the music, which resumes where it stopped. A group
// whose settings switch ("music", "sound") is off is held silent whatever else raises it.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {

class AudioSource;
class Character;
class CoinController;
class GameObject;
class Hider;

class GameSounds : public Component {
public:
    // The shipped sounds, by file stem under content/sounds.
    static constexpr const char* kNames[] = {"win",   "lose",    "warning", "coin",      "caught", "rescued",
                                             "catch", "booster", "button",  "countdown", "music"};

    std::shared_ptr<AudioClip> coin, catchClip, booster;
    Ref<AudioSource> music;    // looping, Music group
    Ref<AudioSource> effects;  // one-shots of the pickups and catches, Effects group
    Ref<AudioSource> win;
    Ref<AudioSource> lose;

    // content/sounds/NAME.wav (or .ogg); a missing file logs one warning and plays as silence.
    static std::shared_ptr<AudioClip> Load(World& world, const std::string& name);

    // Builds the sources under `parent` and loads every clip.
    static GameSounds* Create(World& world, GameObject& parent);

    // What a freshly built hider or level needs: the cage's sounds and the catch listener; the
    // booster pickups to listen for.
    void DressHider(GameObject& root);
    void DressLevel(GameObject& root);

    void PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void HoldSwitchedOffGroups();
    void OnCoinCollected(Character* character, CoinController* coin);
    // A pickup is taken when its visual disappears (the pickup hides it on the steered
    // character's touch); watched per frame because the pickup raises no event.
    struct WatchedPickup {
        Ref<GameObject> visual;
        bool shown = false;
    };
    std::vector<WatchedPickup> pickups_;
    bool musicPausedByUs_ = false;
};

}  // namespace hideout
