#pragma once
// Uses the module below it: allowed.
#include "engine/base/base.h"
