#pragma once
// CharacterPreview: the live 3D model of the selected skin in the shop, drawn by its own camera
// into the shop's texture. Each avatar holder has one child model per skin, in letter order.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class Camera;
class GameObject;
class Transform;

class CharacterPreview : public Component {
public:
    Ref<Camera> camera;
    Ref<GameObject> hiderAvatar;
    Ref<GameObject> seekerAvatar;
    Transform* spawnPoint = nullptr;     // where the models stand; not moved by the code
    float turnDegreesPerSecond = 40.0f;  // slow turntable so the skin shows all round

    void SpawnCharacter(const std::string& id, int idInt);
    void ShowAvatar(int id, const std::string& type);
    void Update() override;
};

}  // namespace hideout
