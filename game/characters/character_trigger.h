#pragma once
// CharacterTrigger: a marker on a character template's trigger collider; no behaviour.
#include "engine/core/component.h"

namespace hideout {

class CharacterTrigger : public Component {};

}  // namespace hideout
