#pragma once

#include "Scenarios.h"

#include <iosfwd>

namespace pellax
{

// Compares two renders of the same scenarios sample by sample, bit for bit, and prints per
// scenario and overall how many samples there are, how many differ, the largest absolute
// difference and the largest distance in units in the last place. Returns whether any differ.
bool printRenderDifferences (const std::vector<Scenario>& scenarios, const float* a, const float* b, std::ostream& out);

} // namespace pellax
