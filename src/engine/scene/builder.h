#pragma once
// Builds a checked plan into the world: objects, components, scripts, then
// every value and reference. It cannot fail for a plan that passed its checks.

#include "engine/scene/plan.h"

namespace gloam {

class World;

// Adds the plan's objects to the world (the caller clears the old scene first).
void BuildPlan(World& world, const ScenePlan& plan);

}  // namespace gloam
