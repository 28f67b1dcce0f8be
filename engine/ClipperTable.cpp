#include "engine/ClipperTable.h"

#include <cmath>

namespace pellax
{

// Solves 2 R Is sinh(v / nVt) + v (R / R2 + 1) = xin for every entry by plain bisection.
// The step count is fixed (no early exit) so the table is the same on every build.
void buildClipperTable (ClipperTable& table, double seriesResistance, double shuntResistance,
                        double saturationCurrent, double voltageScale)
{
    const double k1 = (seriesResistance + seriesResistance) * saturationCurrent;
    const double k2 = seriesResistance / shuntResistance + 1.0;

    for (int e = 0; e < clipperTableSize - 1; ++e)
    {
        const double xin = ((double) e * 0.5) / (double) (1024 - e);
        double lo = 0.0;
        double hi = xin;

        // For large mid, sinh overflows to +inf: F is then positive and hi moves down, as it should.
        for (int step = 0; step < 64; ++step)
        {
            const double mid = (hi + lo) * 0.5;
            const double F = (std::sinh (mid / voltageScale) * k1 + mid * k2) - xin;

            if (F > 0.0)
                hi = mid;
            else
                lo = mid;
        }

        table[e] = (hi + lo) * 0.5;
    }

    table[1024] = (table[1023] + table[1023]) - table[1022];
}

} // namespace pellax
