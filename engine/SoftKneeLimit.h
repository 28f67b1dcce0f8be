#pragma once

#include "engine/DoubleLanes.h"

namespace pellax
{

// Linear up to knee * limit, then bends towards +-limit with slope 1 / (q + 1)^2.
// Also hands back that slope, which the op-amp solver's Newton step needs.
// Callers pass limit > 0 and 0 <= knee < 1.
// Lane by lane: unless both lanes are linear, the bend is evaluated for both and each lane
// keeps its own side, the same operations with no branch that depends on one lane alone.
inline DoubleLanes softKneeLimit (DoubleLanes x, DoubleLanes limit, DoubleLanes knee, DoubleLanes& slope)
{
    const DoubleLanes one = DoubleLanes::of (1.0);
    const DoubleLanes r = abs (x) / limit;
    const DoubleLanes linear = greaterOrEqual (knee, r);

    if (signBits (linear) == 3)
    {
        slope = one;
        return x;
    }

    const DoubleLanes q = (r - knee) / (one - knee);
    const DoubleLanes q1 = q + one;
    const DoubleLanes sign = select (less (x, DoubleLanes::of (0.0)), DoubleLanes::of (-1.0), one);
    const DoubleLanes bent = (sign * ((one - knee) * q / q1 + knee)) * limit;
    slope = select (linear, one, one / (q1 * q1));
    return select (linear, x, bent);
}

inline DoubleLanes softKneeLimit (DoubleLanes x, DoubleLanes limit, DoubleLanes knee)
{
    DoubleLanes slope;
    return softKneeLimit (x, limit, knee, slope);
}

// One value: lane 1 repeats lane 0.
inline double softKneeLimit (double x, double limit, double knee, double& slope)
{
    DoubleLanes laneSlope;
    const DoubleLanes y = softKneeLimit (DoubleLanes::of (x), DoubleLanes::of (limit), DoubleLanes::of (knee), laneSlope);
    slope = laneSlope.lane0();
    return y.lane0();
}

inline double softKneeLimit (double x, double limit, double knee)
{
    double slope;
    return softKneeLimit (x, limit, knee, slope);
}

} // namespace pellax
