// An engine module that reaches into the game: refused.
#include "engine/base/base.h"
#include "game/low/low.h"
