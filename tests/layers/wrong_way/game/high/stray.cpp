// A folder that is no library: refused.
#include "game/high/high.h"
#include "game/nowhere/nothing.h"
