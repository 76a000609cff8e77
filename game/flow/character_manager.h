#pragma once
// CharacterManager: the roster of a level play. Holds the character templates of every skin,
// spawns the six hiders and the seeker in the profile's skins, swaps one for another skin in
// place, and removes them all when a level is cleared.
//
// A character template's skin id is data["id"] (its name when data has none); ids compare
// exactly, and the first template with an equal id wins.
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/common/roster.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class CharacterManager final : public SceneSingleton<CharacterManager, Roster> {
public:
    static constexpr int kHiderCount = 6;

    std::vector<Template> seekerTemplates;  // one per seeker skin (layout)
    std::vector<Template> hiderTemplates;   // one per hider skin (layout)

    // The characters find the roster as Roster::Current(): this one.
    CharacterManager();

    // The template with this skin id, or nullptr.
    const Template* GetSeekerTemplate(std::string_view id) const;
    const Template* GetHiderTemplate(std::string_view id) const;
    static std::string SkinId(const Template& t);

    // Six hiders and a seeker in the profile's selected skins. An id no template has falls back
    // to the default skin ("hider_A" / "seeker_F"), then to the first template, with a warning.
    void Spawn();
    // Replaces hiders[index] by a copy of `newTemplate`, keeping place, facing, animation state,
    // the catch/rescue flags and the ground flag (not the controller or the subscriptions).
    void ReplaceHider(int index, const Template& newTemplate);
    // The same for the seeker, keeping its catch distance and ground flag.
    void ReplaceSeeker(const Template& newTemplate);
    // Destroys every character; `seeker` keeps reading the destroyed one (empty) until Spawn.
    void Clear();

private:
    const Template* HiderTemplateOrDefault(std::string_view id) const;
    const Template* SeekerTemplateOrDefault(std::string_view id) const;
};

}  // namespace hideout
