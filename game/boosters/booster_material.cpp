/*
 * Builds a tinted, alpha-blended material that writes no depth, so it does not block what is drawn
 * later behind it.
 */
#include "game/boosters/booster_material.h"

#include "engine/render/material.h"

namespace hideout {

std::shared_ptr<Material> MakeBoosterMaterial(Color colour) {
    auto m = Material::Create("Standard", colour);
    m->blend = BlendMode::Alpha;
    m->renderQueue = RenderQueue::Transparent;
    m->depthWrite = false;
    return m;
}

}  // namespace hideout
