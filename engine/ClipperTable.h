#pragma once

#include <cmath>

namespace pellax
{

// Output of a series resistor driving two opposed diodes shunted by a resistor.
// Entry e holds the output for the input (e * 0.5) / (1024 - e): fine steps near zero,
// 0.5 at entry 512, 511.5 at entry 1023. Entry 1024 only ever gets a zero weight.
// Negative inputs mirror positive ones.
constexpr int clipperTableSize = 1025;
using ClipperTable = double[clipperTableSize];

void buildClipperTable (ClipperTable& table, double seriesResistance, double shuntResistance,
                        double saturationCurrent, double voltageScale);

inline double lookupClipperTable (const ClipperTable& table, double x)
{
    if (std::isnan (x))
        return 0.0;

    const double a = std::abs (x);
    double p = (a * 1024.0) / (a + 0.5);

    // Written as "not below" so that infinity (inf / inf is NaN) reads the last entry too.
    if (! (p <= 1023.0))
        p = 1023.0;

    const int i = (int) p;
    const double fraction = p - i;
    const double v = fraction * (table[i + 1] - table[i]) + table[i];
    return x < 0.0 ? -v : v;
}

} // namespace pellax
