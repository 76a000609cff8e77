#pragma once
// Builders for the seeker's view: the fan that follows a seeker, and the view shading the game
// controller holds (hidden until the countdown ends, then given the seeker as its target).
#include "engine/core/math.h"

namespace hideout {

class GameObject;
class RadarController;
class RadarVisualizer;
class World;

struct SeekerVisionLook {
    float fanRadius = 4.0f;  // [units]
    float fanFov = 90.0f;    // [deg]
    int fanResolution = 30;
    Color fanColor{1.0f, 0.92f, 0.35f, 0.45f};
    float viewRadius = 12.0f;  // [units] reach of the view shading and its depth camera
    float viewFov = 60.0f;     // [deg] from the heading to the edge
    Color seenTint{1.0f, 0.97f, 0.75f, 0.16f};
    Color unseenShade{0.02f, 0.03f, 0.12f, 0.22f};
};

// A top-level fan object (at the origin) whose RadarController follows `seeker`. The fan clears
// itself when the seeker goes away; destroy its object with the level.
RadarController* AttachSeekerVision(World& world, GameObject& seeker, const SeekerVisionLook& look = {});

// The view shading: a RadarVisualizer with its depth camera and the two ground overlays, built
// and left inactive. Show it and call SetTarget(seeker) when the seeker starts.
RadarVisualizer* CreateRadarVisualizer(World& world, const SeekerVisionLook& look = {});

}  // namespace hideout
