// One hour of audio at 48 kHz through the processor, offline, with every parameter moved at
// random every block. Reports the largest output, any NaN, infinity or subnormal, the
// allocations made inside processBlock and the time taken. Run by hand:
//   cmake --build build --target BrindlexSoak && build/bench/BrindlexSoak [seconds]
#include "engine/PellaxAudioProcessor.h"
#include "tests/AllocationCounter.h"

#include <cmath>
#include <cstdio>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 3600.0;
    const auto totalBlocks = (long long) (seconds * sampleRate / blockSize);

    pellax::PellaxAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (2024);

    double largest = 0.0, phase = 0.0;
    long long nans = 0, infinities = 0, subnormals = 0;
    std::size_t allocations = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    for (long long block = 0; block < totalBlocks; ++block)
    {
        for (auto* p : processor.getParameters())
            if (random.nextInt (4) == 0)
                p->setValueNotifyingHost (random.nextFloat());

        // A sine sweeping the guitar's range, with a little noise.
        for (int i = 0; i < blockSize; ++i)
        {
            const auto frequency = 80.0 + 1200.0 * (0.5 + 0.5 * std::sin ((double) block * 1e-3));
            phase += 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
            const auto v = (float) (0.5 * std::sin (phase)) + (random.nextFloat() - 0.5f) * 0.02f;
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, -v);
        }

        {
            pellax::ScopedAllocationCounter counter;
            processor.processBlock (buffer, midi);
            allocations += counter.count();
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = buffer.getSample (ch, i);
                nans += std::isnan (v) ? 1 : 0;
                infinities += std::isinf (v) ? 1 : 0;
                subnormals += std::fpclassify (v) == FP_SUBNORMAL ? 1 : 0;

                if (std::isfinite (v))
                    largest = std::max (largest, (double) std::abs (v));
            }
    }

    const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    std::printf ("audio %.0f s, wall %.1f s (%.1fx real time)\n", seconds, elapsed, seconds / elapsed);
    std::printf ("largest |output| %.6f, NaN %lld, infinity %lld, subnormal %lld, allocations in processBlock %zu\n",
                 largest, nans, infinities, subnormals, allocations);
    return nans + infinities + subnormals + (long long) allocations == 0 ? 0 : 1;
}
