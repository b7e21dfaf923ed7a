#pragma once
// Figures only the first boss's early attacks copy. Bread, herons, plates and
// shots come from the shared templates.
#include <string>

#include "engine/core.h"
#include "engine/world.h"

namespace game::boss1 {

// "Srat": the sack the bread flies out of. Harmless; gone with the heart.
eng::GameObject& breadSack(eng::World& w);
// "Vurdal1": the boss's shadow beside the box, showing the colour of the coming blow.
eng::GameObject& warningFigure(eng::World& w);
// "Vurdal2": the blow itself, covering the whole box; the attack tints and tags it.
eng::GameObject& strikingFigure(eng::World& w);
// The same figure kept ready in one colour and damage tag.
eng::GameObject& tinted(eng::GameObject& figure, eng::Color c, const std::string& tag);

}  // namespace game::boss1
