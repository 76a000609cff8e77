/*
 * Builds the two parts of a seeker's view from one set of look values. AttachSeekerVision makes a
 * separate fan object that follows the seeker through a handle. CreateRadarVisualizer makes an
 * inactive tree, with a root that carries the RadarVisualizer and a depth camera and two overlays
 * as its children, so they move when the root follows its target.
 */
#include "game/vision/vision_setup.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "game/vision/radar_controller.h"
#include "game/vision/radar_visualizer.h"

namespace hideout {

RadarController* AttachSeekerVision(World& world, GameObject& seeker, const SeekerVisionLook& look) {
    // Not parented to the seeker: the fan's vertices are already world positions, and a parent's
    // transform would shift them again.
    GameObject* fan = world.CreateObject("Radar fan " + seeker.name);
    auto* holder = fan->AddComponent<MeshFilter>();
    auto* renderer = fan->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Material::Create("Vision Fan", look.fanColor));
    auto* radar = fan->AddComponent<RadarController>();
    radar->target = &seeker;
    radar->meshHolder = holder;
    radar->offset = vec3(0.0f, 0.04f, 0.0f);  // just above the floor, under the characters' feet
    radar->radius = look.fanRadius;
    radar->fov = look.fanFov;
    // fov and resolution have to be in place before RadarController::Start, which sizes the fan
    // from them.
    radar->resolution = look.fanResolution;
    return radar;
}

RadarVisualizer* CreateRadarVisualizer(World& world, const SeekerVisionLook& look) {
    GameObject* root = world.CreateObject("Radar visualizer");
    root->SetActive(false);  // fields are set before creation work runs

    GameObject* eye = world.CreateObject("Depth camera", &root->GetTransform());
    eye->GetTransform().SetLocalPosition(vec3(0.0f, 1.0f, 0.0f));
    eye->GetTransform().SetLocalEulerAngles(vec3(35.0f, 0.0f, 0.0f));  // down enough to see the floor nearby
    auto* cam = eye->AddComponent<Camera>();
    cam->fieldOfView = 90.0f;
    cam->nearClipPlane = 0.05f;
    // A viewRadius of 12 puts the far plane at 18, well short of the 10 000 written as background,
    // so empty pixels read as farther than anything drawn.
    cam->farClipPlane = look.viewRadius * 1.5f;
    cam->depth = -10.0f;  // before the main camera, so the shading uses this frame's depth
    cam->backgroundColor = Color(1.0e4f, 0.0f, 0.0f, 1.0f);  // open sky: nothing in the way
    // Objects on other layers are not drawn into the depth and so hide nothing behind them.
    cam->cullingMask = world.layers.GetMask({"Floor", "Water", "Wall", "Door"});

    auto material = Material::Create("Overlay View", look.seenTint);
    material->SetColor("_ShadeColor", look.unseenShade);
    auto plane = Primitives::Plane(vec2(look.viewRadius * 4.0f), 16);
    auto overlay = [&](const char* name) {
        GameObject* o = world.CreateObject(name, &root->GetTransform());
        // Lower than the fan's 0.04, which keeps the two surfaces from lying in the same plane.
        o->GetTransform().SetLocalPosition(vec3(0.0f, 0.03f, 0.0f));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = plane;
        r->SetSharedMaterial(material);
        return r;
    };
    MeshRenderer* seen = overlay("Seen");
    MeshRenderer* unseen = overlay("Unseen");

    auto* v = root->AddComponent<RadarVisualizer>();
    // The camera and material must be set before the root is activated, since ReadyOnCreation
    // tests both.
    v->depthRenderCamera = cam;
    v->depthReplacementShader = Shader::Find("Vision Depth");
    v->materialView = material;
    v->renderer1 = seen;
    v->renderer2 = unseen;
    v->fov = look.viewFov;
    return v;
}

}  // namespace hideout
