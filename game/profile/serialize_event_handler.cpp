/*
 * Loads the profile on creation unless it is already in memory, and saves the profile and then the
 * preferences when the application pauses or quits.
 */
#include "game/profile/serialize_event_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/profile/game_prefs.h"
#include "game/profile/user_data.h"

namespace hideout {

void SerializeEventHandler::Awake() {
    World& world = GetWorld();
    auto* first = world.FindObjectOfType<SerializeEventHandler>(true);
    if (first && first != this) {
        world.Destroy(GetGameObject());
        return;
    }
    // Without a forced reload a profile already in memory stays as it is, so one launch is not
    // counted twice in its session field.
    UserData::Load(false);
    userData = UserData::current.get();
    world.DontDestroyOnLoad(GetGameObject());
}

void SerializeEventHandler::OnApplicationPause(bool paused) {
    if (paused) SaveData();
}

void SerializeEventHandler::OnApplicationQuit() { SaveData(); }

void SerializeEventHandler::SaveData() {
    UserData::Save();
    GamePrefs::Save();
}

}  // namespace hideout
