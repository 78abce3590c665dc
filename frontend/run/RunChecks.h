// The consistency checks between the wall, its stiffness table and the soil
// layers that must pass before the engine is called.
#pragma once

#include <string>

namespace truvex {

class TProgramData;

// The warning of the first check that fails, in the order stiffness nodes,
// backfill slope against friction angle, soil depth against wall depth;
// empty when the run may go on. Reads the project and changes nothing.
std::string FirstRunWarning(const TProgramData& project);

}  // namespace truvex
