#pragma once
// AudioListener: marks the object the player hears from. Sounds are mixed in 2D (no distance or
// panning), so it carries no state; layouts place it and cameras follow it.
#include "engine/core/component.h"

namespace hideout {

class AudioListener : public Component {};

}  // namespace hideout
