#pragma once
// The character templates of every skin: low-poly figures (body, head, arms, legs) with an
// animator ("idle", "walk", "celebrate"; the start pose "Idle"), a procedural poser, a rigid
// body and a trigger collider tagged "Hider" or "Seeker". data["id"] is the skin id.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace hideout {

struct SkinLook {
    std::string id;  // "hider_A", "seeker_F", ...
    Color body;
    Color head;
};

// The skins the game ships, in shop order: hider_A..hider_H and seeker_A..seeker_H.
std::vector<SkinLook> HiderSkins();
std::vector<SkinLook> SeekerSkins();

Template MakeHiderTemplate(const SkinLook& look);
Template MakeSeekerTemplate(const SkinLook& look);

}  // namespace hideout
