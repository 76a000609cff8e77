#pragma once
// The see-through body material a booster shows while it lasts, when the layout gives none.
#include <memory>

#include "engine/core/math.h"

namespace hideout {

class Material;

std::shared_ptr<Material> MakeBoosterMaterial(Color colour);

}  // namespace hideout
