#pragma once
// The state dump: one JSON object describing the running world.
#include "engine/core.h"
#include "engine/world.h"

namespace eng {

// tick, time, realTime, timeScale, scene, index, fields, texts, objects.
Json dumpWorld(World& w);

}  // namespace eng
