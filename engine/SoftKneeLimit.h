#pragma once

#include <cmath>

namespace pellax
{

// Linear up to knee * limit, then bends towards +-limit with slope 1 / (q + 1)^2.
// Also hands back that slope, which the op-amp solver's Newton step needs.
// Callers pass limit > 0 and 0 <= knee < 1.
inline double softKneeLimit (double x, double limit, double knee, double& slope)
{
    const double r = std::abs (x) / limit;
    slope = 1.0;

    if (knee >= r)
        return x;

    const double q = (r - knee) / (1.0 - knee);
    const double sign = x < 0.0 ? -1.0 : 1.0;
    slope = 1.0 / ((q + 1.0) * (q + 1.0));
    return (sign * ((1.0 - knee) * q / (q + 1.0) + knee)) * limit;
}

inline double softKneeLimit (double x, double limit, double knee)
{
    double slope;
    return softKneeLimit (x, limit, knee, slope);
}

} // namespace pellax
