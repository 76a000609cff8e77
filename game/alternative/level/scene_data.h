#pragma once
// The alternative game's scene files as data, after validation (docs/alternative.md): the start
// scene and the level scenes. Coordinates are world units; a ground point [x, z] stands on the
// floor there.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hideout::alt {

struct SceneArea {
    vec2 min{0.0f}, max{0.0f};
    float top = 0.0f;  // height of the walkable surface
};

// An upright box along the segment from -> to, standing on `base`.
struct SceneSlab {
    vec2 from{0.0f}, to{0.0f};
    float height = 2.0f;
    float thickness = 0.3f;
    float base = 0.0f;
};

struct SceneDoor {
    SceneSlab leaf;  // the hinge is at `from`
    float angleOffset = 15.0f;
    float lerpFactor = 6.0f;
    float speedFading = 0.95f;
};

struct SceneUnit {
    vec2 at{0.0f};
    float turn = 0.0f;  // [deg] yaw; 0 faces +z
};

struct SceneCoin {
    vec2 at{0.0f};
    int value = 1;
};

struct LevelSceneData {
    std::string file;  // the file's name, for messages
    std::string name;  // the scene's name (the file's name without folder and extension)
    float duration = 0.0f;
    Color floorColour{0.93f, 0.89f, 0.8f, 1.0f};
    Color wallColour{0.55f, 0.62f, 0.78f, 1.0f};
    Color doorColour{0.78f, 0.5f, 0.3f, 1.0f};
    Color groundColour{0.36f, 0.55f, 0.75f, 1.0f};  // the wide ground around the level
    std::vector<SceneArea> floors;
    std::vector<SceneSlab> walls;
    std::vector<SceneDoor> doors;
    std::vector<SceneUnit> units;
    std::vector<SceneCoin> coins;
    // The behaviour graphs of the computer-driven units, files relative to the scene's folder:
    // the seeker's for unit 0, the hiders' for the others.
    std::string seekerBehaviour = "behaviours/seeker.json";
    std::string hiderBehaviour = "behaviours/hider.json";

    // The surface height at a ground point (the highest floor there; 0 outside every floor).
    float SurfaceAt(vec2 xz) const;
};

struct StartSceneData {
    std::string file;
    std::string name;
    std::string title = "HIDE AND SEEK";
    vec3 cameraPosition{0.0f, 16.0f, -6.5f};
    vec3 cameraRotation{68.0f, 0.0f, 0.0f};  // [deg] Euler angles
    float zoomDuration = 1.0f;               // [s]
    float cameraLerpFactor = 0.12f;          // fraction of the way to the target covered a frame
    float cameraRadius = 50.0f;              // [m] farthest the camera goes from the world's origin
    Color background{0.36f, 0.55f, 0.75f, 1.0f};
    vec3 lightRotation{50.0f, -30.0f, 0.0f};
};

}  // namespace hideout::alt
