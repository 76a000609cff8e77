#pragma once
// PaintFootStep: a marker component kept on footprint templates; it has no behaviour.
#include "engine/core/component.h"

namespace hideout {

class PaintFootStep : public Component {};

}  // namespace hideout
