#pragma once

#include "engine/CircuitChannel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

// A run of one channel's oversampled samples on their way to the op-amp clipper.
struct DriveChunk
{
    static constexpr size_t capacity = 64;
    double signal[capacity];
    double distConductance[capacity];
    double modeResistance[capacity];
    double modeBlend[capacity];
};

// Oversampled samples up to the op-amp clipper: glides, input clipper, shelf and limiter, and
// the two mode paths. Three passes over the chunk rather than one per sample: each pass has a
// short dependency chain per sample, so consecutive samples overlap far better.
inline void processDriveStage (CircuitChannel& c, const float* x, size_t length, DriveChunk& out)
{
    for (size_t j = 0; j < length; ++j)
    {
        const auto distStep = std::max (std::abs (c.distConductance), std::abs (c.distConductanceTarget)) * c.oversampledRampStep;
        c.distConductance += clampTo (c.distConductanceTarget - c.distConductance, -distStep, distStep);
        c.modeBlend += clampTo (c.modeBlendTarget - c.modeBlend, -c.oversampledRampStep, c.oversampledRampStep);

        out.distConductance[j] = c.distConductance;
        out.modeResistance[j] = 999850.0224966255 * c.modeBlend + 149.97750337449384;
        out.modeBlend[j] = c.modeBlend;
        out.signal[j] = lookupClipperTable (c.clipperTable1, (double) x[j]);
    }

    for (size_t j = 0; j < length; ++j)
    {
        const auto y = c.shelf.process (out.signal[j]);
        const auto z = (y * -10.679237186002046) / c.clipScale;
        out.signal[j] = softKneeLimit (z, z >= 0.0 ? 4.020002259870154 : 1.0390871084001958, 0.75);
    }

    for (size_t j = 0; j < length; ++j)
    {
        const auto h = out.signal[j];
        const auto a = c.highPass3.process (h);
        const auto p = c.biquadA.process (h);
        const auto q = c.biquadB.process (p);
        const auto r = c.biquadC.process (h);
        const auto blend = out.modeBlend[j];
        out.signal[j] = ((1.0 - blend) * a + blend * (r + q)) * 0.922;
    }
}

// The oversampled stage of one or two channels (numChannels), in place on their samples.
// Channels are independent, so their op-amp clippers iterate side by side in lockstep. The
// filters first run over a chunk in passes of their own, which leaves the solver loop nothing
// but its dependency chains and the output clipper.
inline void processOversampledStage (CircuitChannel* channels, float* const* samples, int numChannels, size_t numSamples)
{
    const bool paired = numChannels > 1;
    auto& first = channels[0];
    auto& second = channels[paired ? 1 : 0];
    auto lanes = paired ? OpAmpClipperLanes (first.solver, second.solver) : OpAmpClipperLanes (first.solver);

    DriveChunk drives[2];
    const auto& d0 = drives[0];
    const auto& d1 = drives[paired ? 1 : 0]; // in the mono case lane 1 repeats lane 0

    for (size_t start = 0; start < numSamples; start += DriveChunk::capacity)
    {
        const auto length = std::min (DriveChunk::capacity, numSamples - start);

        for (int ch = 0; ch < numChannels; ++ch)
            processDriveStage (channels[ch], samples[ch] + start, length, drives[ch]);

        for (size_t j = 0; j < length; ++j)
        {
            const auto o = lanes.process (DoubleLanes::of (d0.signal[j], d1.signal[j]),
                                          DoubleLanes::of (d0.distConductance[j], d1.distConductance[j]),
                                          DoubleLanes::of (d0.modeResistance[j], d1.modeResistance[j]));

            samples[0][start + j] = (float) lookupClipperTable (first.clipperTable2, o.lane0());

            if (paired)
                samples[1][start + j] = (float) lookupClipperTable (second.clipperTable2, o.lane1());
        }
    }

    lanes.store();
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
