#pragma once
// A lower game folder: the engine is allowed, the folder above it is not. A commented-out include
// is no include.
#include "engine/top/top.h"
// #include "game/high/high.h"
  #  include "game/high/high.h"
