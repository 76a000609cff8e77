#pragma once
// RectMask2D: clips everything below it to its rectangle (the screen bounds of the rect), both
// when drawing and when hit testing, for scrolling lists and sliding pages.
#include "engine/core/component.h"

namespace hideout {

class RectMask2D : public Component {};

}  // namespace hideout
