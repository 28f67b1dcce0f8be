#pragma once

#include "engine/CircuitChannel.h"

#include <algorithm>
#include <cmath>

namespace pellax
{

// The per-sample work of one channel, stage by stage. Plain functions over the channel
// record so the processor's loops stay a thin conductor and everything can inline.

inline double clampTo (double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Device rate, before upsampling.
inline double processInputStage (CircuitChannel& c, double x)
{
    return c.inputHighPass2.process (c.inputHighPass1.process (x));
}

// One oversampled sample: glides, input clipper, shelf and limiter, the two mode paths,
// the op-amp clipper and the output clipper.
inline double processOversampledStage (CircuitChannel& c, double x)
{
    const auto distStep = std::max (std::abs (c.distConductance), std::abs (c.distConductanceTarget)) * c.oversampledRampStep;
    c.distConductance += clampTo (c.distConductanceTarget - c.distConductance, -distStep, distStep);
    c.modeBlend += clampTo (c.modeBlendTarget - c.modeBlend, -c.oversampledRampStep, c.oversampledRampStep);

    const auto modeResistance = 999850.0224966255 * c.modeBlend + 149.97750337449384;

    const auto u = lookupClipperTable (c.clipperTable1, x);
    const auto y = c.shelf.process (u);
    const auto z = (y * -10.679237186002046) / c.clipScale;
    const auto h = softKneeLimit (z, z >= 0.0 ? 4.020002259870154 : 1.0390871084001958, 0.75);

    const auto a = c.highPass3.process (h);
    const auto p = c.biquadA.process (h);
    const auto q = c.biquadB.process (p);
    const auto r = c.biquadC.process (h);
    const auto v = ((1.0 - c.modeBlend) * a + c.modeBlend * (r + q)) * 0.922;

    const auto o = c.solver.process (v, c.distConductance, modeResistance);
    return lookupClipperTable (c.clipperTable2, o);
}

// Device rate, after downsampling: tone, mode blend, post filter, DC blocker and level.
// The blend uses the mode glide as the oversampled stage left it for this block.
inline double processOutputStage (CircuitChannel& c, double x)
{
    const auto t = c.toneBiquad.process (x);
    const auto m = c.biquadM.process (t);
    const auto w = (1.0 - c.modeBlend) * t + c.modeBlend * m;
    const auto out = c.dcBlocker.process (c.biquadP.process (w));

    c.levelGain += clampTo (c.levelGainTarget - c.levelGain, -c.baseRampStep, c.baseRampStep);
    return (c.levelGain * out) * 0.244;
}

} // namespace pellax
