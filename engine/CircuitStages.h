#pragma once

#include "engine/CircuitLanes.h"

#include <algorithm>
#include <cstddef>

namespace pellax
{

// The per-sample work of the channels, stage by stage, both side by side on lanes (or one
// channel with lane 1 repeating lane 0). Plain functions over the lanes so the processor's
// loops stay a thin conductor and everything can inline. Each stage works on local copies of
// the sections it steps: stores to the samples cannot touch those, so they stay in registers.

inline DoubleLanes clampTo (DoubleLanes v, DoubleLanes lo, DoubleLanes hi)
{
    return select (less (v, lo), lo, select (greater (v, hi), hi, v));
}

inline double clampTo (double v, double lo, double hi)
{
    return clampTo (DoubleLanes::of (v), DoubleLanes::of (lo), DoubleLanes::of (hi)).lane0();
}

// Device rate, before upsampling, in place on the samples of the first and second channel
// (the same pointer twice for one channel).
inline void processInputStage (CircuitLanes& c, float* first, float* second, size_t numSamples)
{
    auto inputHighPass1 = c.inputHighPass1;
    auto inputHighPass2 = c.inputHighPass2;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto y = inputHighPass2.process (inputHighPass1.process (DoubleLanes::of ((double) first[i], (double) second[i])));
        first[i] = (float) y.lane0();
        second[i] = (float) y.lane1();
    }

    c.inputHighPass1 = inputHighPass1;
    c.inputHighPass2 = inputHighPass2;
}

// Whether a glide at value with this target stays where it is: value + (target - value) gives
// value back when the two are equal, unless value is -0 (which would turn into +0).
inline bool settled (DoubleLanes value, DoubleLanes target)
{
    return signBits (equal (value, target)) == 3 && signBits (value) == 0;
}

// A run of oversampled samples on their way to the op-amp clipper.
struct DriveChunk
{
    static constexpr size_t capacity = 64;
    DoubleLanes signal[capacity];
    DoubleLanes distConductance[capacity];
    DoubleLanes modeResistance[capacity];
    DoubleLanes modeBlend[capacity];
};

// The op-amp clipper's mode resistance for a mode blend: 149.98 ohms at mode I, 1 Mohm at mode II.
inline DoubleLanes modeResistanceFor (DoubleLanes modeBlend)
{
    return DoubleLanes::of (999850.0224966255) * modeBlend + DoubleLanes::of (149.97750337449384);
}

// Oversampled samples up to the op-amp clipper: glides, input clipper, shelf and limiter, and
// the two mode paths. Passes over the chunk rather than one per sample: each pass has a short
// dependency chain per sample (or none), so consecutive samples overlap far better.
inline void processDriveStage (CircuitLanes& c, const float* first, const float* second, size_t length, DriveChunk& out)
{
    auto distConductance = c.distConductance;
    auto modeBlend = c.modeBlend;
    const auto distTarget = c.distConductanceTarget;
    const auto modeTarget = c.modeBlendTarget;
    const auto rampStep = c.oversampledRampStep;

    // A glide that sits on its target moves no more, so a settled chunk needs no glide chain.
    if (settled (distConductance, distTarget) && settled (modeBlend, modeTarget))
    {
        const auto modeResistance = modeResistanceFor (modeBlend);

        for (size_t j = 0; j < length; ++j)
        {
            out.distConductance[j] = distConductance;
            out.modeResistance[j] = modeResistance;
            out.modeBlend[j] = modeBlend;
        }
    }
    else
    {
        for (size_t j = 0; j < length; ++j)
        {
            // The larger magnitude, the current one when they tie or either is NaN.
            const auto distStep = max (abs (distTarget), abs (distConductance)) * rampStep;
            distConductance = distConductance + clampTo (distTarget - distConductance, neg (distStep), distStep);
            modeBlend = modeBlend + clampTo (modeTarget - modeBlend, neg (rampStep), rampStep);

            out.distConductance[j] = distConductance;
            out.modeResistance[j] = modeResistanceFor (modeBlend);
            out.modeBlend[j] = modeBlend;
        }
    }

    for (size_t j = 0; j < length; ++j)
        out.signal[j] = lookupClipperTable (c.first.clipperTable1, c.second.clipperTable1, DoubleLanes::of ((double) first[j], (double) second[j]));

    c.distConductance = distConductance;
    c.modeBlend = modeBlend;
    auto shelf = c.shelf;
    const auto clipScale = c.clipScale;

    for (size_t j = 0; j < length; ++j)
    {
        const auto y = shelf.process (out.signal[j]);
        const auto z = (y * DoubleLanes::of (-10.679237186002046)) / clipScale;
        const auto limit = select (greaterOrEqual (z, DoubleLanes::of (0.0)), DoubleLanes::of (4.020002259870154), DoubleLanes::of (1.0390871084001958));
        out.signal[j] = softKneeLimit (z, limit, DoubleLanes::of (0.75));
    }

    c.shelf = shelf;
    auto highPass3 = c.highPass3;
    auto biquadA = c.biquadA;
    auto biquadB = c.biquadB;
    auto biquadC = c.biquadC;

    for (size_t j = 0; j < length; ++j)
    {
        const auto h = out.signal[j];
        const auto a = highPass3.process (h);
        const auto p = biquadA.process (h);
        const auto q = biquadB.process (p);
        const auto r = biquadC.process (h);
        const auto blend = out.modeBlend[j];
        out.signal[j] = ((DoubleLanes::of (1.0) - blend) * a + blend * (r + q)) * DoubleLanes::of (0.922);
    }

    c.highPass3 = highPass3;
    c.biquadA = biquadA;
    c.biquadB = biquadB;
    c.biquadC = biquadC;
}

// The oversampled stage, in place on the samples of the first and second channel (the same
// pointer twice for one channel). The filters first run over a chunk in passes of their own,
// which leaves the solver loop nothing but its dependency chains and the output clipper.
inline void processOversampledStage (CircuitLanes& c, float* first, float* second, size_t numSamples)
{
    const bool paired = &c.first != &c.second;
    auto solvers = paired ? OpAmpClipperLanes (c.first.solver, c.second.solver) : OpAmpClipperLanes (c.first.solver);
    DriveChunk drive;

    for (size_t start = 0; start < numSamples; start += DriveChunk::capacity)
    {
        const auto length = std::min (DriveChunk::capacity, numSamples - start);
        processDriveStage (c, first + start, second + start, length, drive);

        for (size_t j = 0; j < length; ++j)
        {
            const auto o = solvers.process (drive.signal[j], drive.distConductance[j], drive.modeResistance[j]);
            const auto y = lookupClipperTable (c.first.clipperTable2, c.second.clipperTable2, o);
            first[start + j] = (float) y.lane0();
            second[start + j] = (float) y.lane1();
        }
    }

    solvers.store();
}

// Device rate, after downsampling: tone, mode blend, post filter, DC blocker and level, in
// place like the input stage. The blend uses the mode glide as the oversampled stage left it
// for this block.
inline void processOutputStage (CircuitLanes& c, float* first, float* second, size_t numSamples)
{
    auto toneBiquad = c.toneBiquad;
    auto biquadM = c.biquadM;
    auto biquadP = c.biquadP;
    auto dcBlocker = c.dcBlocker;
    auto levelGain = c.levelGain;
    const auto levelTarget = c.levelGainTarget;
    const auto step = c.baseRampStep;
    const auto blend = c.modeBlend;
    const auto unblended = DoubleLanes::of (1.0) - blend;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto t = toneBiquad.process (DoubleLanes::of ((double) first[i], (double) second[i]));
        const auto m = biquadM.process (t);
        const auto w = unblended * t + blend * m;
        const auto out = dcBlocker.process (biquadP.process (w));

        levelGain = levelGain + clampTo (levelTarget - levelGain, neg (step), step);
        const auto y = (levelGain * out) * DoubleLanes::of (0.244);
        first[i] = (float) y.lane0();
        second[i] = (float) y.lane1();
    }

    c.toneBiquad = toneBiquad;
    c.biquadM = biquadM;
    c.biquadP = biquadP;
    c.dcBlocker = dcBlocker;
    c.levelGain = levelGain;
}

} // namespace pellax
