#pragma once
// The alternative game's build list. content/alternative/scenes.json names the scene files in
// build order ({"scenes": ["Start.json", "Courtyard.json", ...]}): index 0 is the start scene,
// the levels follow (a level's number is its build index). Every file is read and validated
// once, when the list is registered, and every problem is logged with the file and the field.
// A file that cannot be used keeps its place in the list (the level numbers stay), but builds
// nothing; a broken start scene is built from its defaults instead.
#include <string>

namespace hideout {
class World;
}

namespace hideout::alt {

class SceneCatalogue {
public:
    static constexpr const char* kFile = "scenes.json";

    // Registers the scenes of `dir` in the world's build list; returns how many level scenes
    // passed validation.
    static int Register(World& world, const std::string& dir);
};

}  // namespace hideout::alt
