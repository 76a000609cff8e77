#pragma once
// SkinPortraits: the shop's portrait sprites. Portraits are packaged under content/AvatarHider/
// and content/AvatarSeeker/; until they are rendered, each skin gets a coloured placeholder disc
// (the shop puts the skin's letter over it) and one log line says so.
#include <string>

#include "engine/ui/image.h"

namespace hideout {
class World;

class SkinPortraits {
public:
    // `path` is the packaged name without extension ("AvatarHider/A_Character_Hider_A(Clone)");
    // the short form "AvatarHider/hider_A.png" is tried next. `isPlaceholder` tells the caller to
    // draw the letter itself.
    static Sprite Load(World& world, const std::string& path, const std::string& id, bool* isPlaceholder = nullptr);
    // Forgets cached sprites (tests with another content directory).
    static void Clear();
};

}  // namespace hideout
