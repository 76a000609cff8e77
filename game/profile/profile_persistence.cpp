/*
 * Brings the profile into memory on creation and marks its object to be kept across loads; pausing
 * and quitting both go through SaveData, which traces a success and logs a failure.
 */
#include "game/profile/profile_persistence.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "game/profile/game_prefs.h"
#include "game/profile/user_data.h"

namespace hideout {

void ProfilePersistence::Awake() {
    World& world = GetWorld();
    // The search can return this component itself, so only a different result marks a duplicate,
    // which leaves before loading anything.
    auto* first = world.FindObjectOfType<ProfilePersistence>(true);
    if (first && first != this) {
        world.Destroy(GetGameObject());
        return;
    }
    UserData::Load(false);
    // Borrowed from UserData::current, so it is valid only until a forced reload or Unload().
    userData = UserData::current.get();
    world.DontDestroyOnLoad(GetGameObject());
}

void ProfilePersistence::OnApplicationPause(bool paused) {
    if (paused) SaveData("the application pausing");
}

void ProfilePersistence::OnApplicationQuit() { SaveData("the application quitting"); }

void ProfilePersistence::SaveData(const char* why) {
    if (!UserData::isLoaded || !UserData::current) return;
    if (UserData::Save() && GamePrefs::Save())
        Trace::Emit("profile_saved", {{"why", why}});
    else
        Log::Warning(Str("profile: could not be saved on ", why));
}

}  // namespace hideout
