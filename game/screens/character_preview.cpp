/*
 * Shows one skin model of one side, hider or seeker, and turns the active holder a little each
 * frame. SpawnCharacter derives the side from the skin's id and passes it to ShowAvatar.
 */
#include "game/screens/character_preview.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace hideout {
namespace {
// `id` is the child's index in the holder; an index outside the range leaves all the models
// hidden.
void ShowOnly(GameObject* holder, int id) {
    holder->SetActive(true);
    Transform& t = holder->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) t.Child(i)->GetGameObject()->SetActive(i == id);
}
}  // namespace

void CharacterPreview::SpawnCharacter(const std::string& id, int idInt) {
    // "seeker_F" gives the seeker side; an id without "seeker" in it counts as a hider.
    ShowAvatar(idInt, id.find("seeker") != std::string::npos ? "seeker" : "hider");
}

void CharacterPreview::ShowAvatar(int id, const std::string& type) {
    if (type == "hider") {
        if (GameObject* holder = hiderAvatar.Get()) ShowOnly(holder, id);
        if (seekerAvatar) seekerAvatar->SetActive(false);
    } else if (type == "seeker") {
        if (GameObject* holder = seekerAvatar.Get()) ShowOnly(holder, id);
        if (hiderAvatar) hiderAvatar->SetActive(false);
    }
}

void CharacterPreview::Update() {
    // Unscaled time keeps the model turning when game time is slowed or stopped. At 40 degrees per
    // second a full turn takes 9 seconds.
    const float step = turnDegreesPerSecond * GetWorld().time.unscaledDeltaTime;
    for (GameObject* holder : {hiderAvatar.Get(), seekerAvatar.Get()})
        if (holder && holder->ActiveSelf()) holder->GetTransform().Rotate(vec3(0, step, 0));
}

}  // namespace hideout
