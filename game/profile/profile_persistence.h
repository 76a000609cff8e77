#pragma once
// ProfilePersistence: loads the profile when created and saves it when the application goes
// to the background or quits. One per game; a second one removes its own object.
#include "engine/core/component.h"

namespace hideout {

class UserData;

class ProfilePersistence final : public Component {
public:
    UserData* userData = nullptr;  // UserData::current once loaded

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Saves the profile; `why` goes into the trace's "profile_saved" line.
    void SaveData(const char* why = "a save request");
};

}  // namespace hideout
