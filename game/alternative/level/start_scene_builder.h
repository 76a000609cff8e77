#pragma once
// Builds the alternative game's start scene: the outside services (analytics, the remote values,
// the ad manager), the main camera (with the audio listener), the light, the screens, and the start
// object "Game" with the GameStartBehaviour and the GameView.
namespace hideout {
class GameObject;
class World;
}  // namespace hideout

namespace hideout::alt {

struct StartSceneData;

class StartSceneBuilder {
public:
    // Returns the start object.
    static GameObject* Build(World& world, const StartSceneData& start);
};

}  // namespace hideout::alt
