#include "engine/CircuitChannel.h"

#include <algorithm>

namespace pellax
{

namespace
{
    struct ClipperTables
    {
        ClipperTable input;
        ClipperTable output;
    };

    ClipperTables makeClipperTables()
    {
        ClipperTables tables;
        buildClipperTable (tables.input, 4700.0, 38196.13058698377, 2.5e-09, 0.0452375);
        buildClipperTable (tables.output, 4700.0, 16000.0, 2.5e-09, 0.0452375);
        return tables;
    }

    // The tables do not depend on the sample rate, and building one costs 65536 sinh calls.
    // Build them once per process (the static's initialisation is thread-safe and needs no
    // heap) and copy them into every channel on every prepare.
    const ClipperTables& clipperTables()
    {
        static const ClipperTables tables = makeClipperTables();
        return tables;
    }
}

void CircuitChannel::prepare (double newSampleRate, double oversampledRate)
{
    sampleRate = newSampleRate;
    clipScale = 7.349969257004387; // the shelf's high-frequency gain

    const double deviceK = 2.0 * sampleRate;
    const double oversampledK = 2.0 * oversampledRate;

    designOnePole (inputHighPass1, 0.04747, 0.0, 0.04747, 1.0, deviceK);
    designOnePole (inputHighPass2, 0.002016118137588237, 0.0, 0.002016118137588237, 1.0, deviceK);
    designOnePole (shelf, 0.0172, 1.0, 0.0023401458425977377, 1.0, oversampledK);
    designOnePole (highPass3, 0.004699999999999999, 0.0, 0.004803399999999999, 1.0, oversampledK);

    designBiquad (biquadA, 0.0, 0.0, 1.0, 2.50228e-08, 4.6200000000000005e-05, 1.0, oversampledK);
    designBiquad (biquadC, 4.8399999999999995e-17, 2.42e-13, 0.0, 1.133528e-16, 2.7183639999999996e-12, 2.1000000000000006e-09, oversampledK);
    designBiquad (biquadB, 5.9048e-17, 2.2e-12, 0.0, 1.133528e-16, 2.7183639999999996e-12, 2.1000000000000006e-09, oversampledK);
    designBiquad (biquadM, 4.7e-17, 4.272727272727272e-13, 2.0661157024793384e-09, 4.7e-17, 8.818181818181817e-13, 2.0661157024793384e-09, deviceK);
    designBiquad (biquadP, 0.0, 6.8000000000000005e-09, 0.0001, 6.8e-14, 1.596e-08, 0.00012, deviceK);

    designOnePole (dcBlocker, 0.5, 0.0, 0.5, 1.0, deviceK);

    const auto& tables = clipperTables();
    std::copy_n (tables.input, clipperTableSize, clipperTable1);
    std::copy_n (tables.output, clipperTableSize, clipperTable2);

    solver.prepare (oversampledRate);
    setTone (0.5, true);

    for (auto* section : { &inputHighPass1, &inputHighPass2, &shelf, &highPass3, &dcBlocker })
        section->reset();

    for (auto* section : { &biquadA, &biquadC, &biquadB, &toneBiquad, &biquadM, &biquadP })
        section->reset();

    distConductance = distConductanceTarget;
    modeBlend = modeBlendTarget;
    levelGain = levelGainTarget;

    // 20 ms glides at each rate.
    baseRampStep = 1.0 / (sampleRate * 0.02);
    oversampledRampStep = 1.0 / (oversampledRate * 0.02);
}

void CircuitChannel::setTone (double tone, bool force)
{
    const double x = tone < 0.0 ? 0.0 : std::min (1.0, tone);

    if (! force && std::abs (x - appliedTone) < 1e-4)
        return;

    appliedTone = x;

    // Conductances of the two halves of the tone pot plus their end resistors; the floor
    // of 1 ohm keeps an end position finite.
    const double g1 = 1.0 / (std::max (1.0, (1.0 - x) * 100000.0) + 1000.0);
    const double g2 = 1.0 / (std::max (1.0, x * 100000.0) + 4700.0);

    // The numerator is negative: the tone stage inverts.
    designBiquad (toneBiquad,
                  0.0,
                  (g1 + 6.666666666666667e-05) * -6.8e-09,
                  (g1 + g2) * -6.666666666666667e-05,
                  3.196e-18,
                  ((g1 + g2) * 4.7e-10 + 2.0606060606060604e-13) + g2 * 6.8e-09,
                  (g1 + g2) * 3.0303030303030302e-05,
                  2.0 * sampleRate);
}

} // namespace pellax
