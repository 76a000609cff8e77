#pragma once
// Uses the folder below it and, through it, the engine: allowed.
#include "engine/base/base.h"
#include "game/low/low.h"
