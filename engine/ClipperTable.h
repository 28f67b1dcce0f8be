#pragma once

#include "engine/DoubleLanes.h"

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

// Lane k reads table k; both may be the same table.
inline DoubleLanes lookupClipperTable (const ClipperTable& table0, const ClipperTable& table1, DoubleLanes x)
{
    const DoubleLanes last = DoubleLanes::of (1023.0);
    const DoubleLanes a = abs (x);
    DoubleLanes p = (a * DoubleLanes::of (1024.0)) / (a + DoubleLanes::of (0.5));

    // Written as "not below" so that infinity (inf / inf is NaN) reads the last entry too.
    p = select (greaterOrEqual (last, p), p, last);

    int i0, i1;
    const DoubleLanes fraction = p - truncate (p, i0, i1);
    const DoubleLanes low = DoubleLanes::of (table0[i0], table1[i1]);
    const DoubleLanes v = fraction * (DoubleLanes::of (table0[i0 + 1], table1[i1 + 1]) - low) + low;
    const DoubleLanes signedV = select (less (x, DoubleLanes::of (0.0)), neg (v), v);

    // NaN reads zero.
    return bitAnd (signedV, equal (x, x));
}

// One value: lane 1 repeats lane 0.
inline double lookupClipperTable (const ClipperTable& table, double x)
{
    return lookupClipperTable (table, table, DoubleLanes::of (x)).lane0();
}

} // namespace pellax
