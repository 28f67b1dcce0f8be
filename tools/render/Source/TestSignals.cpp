#include "TestSignals.h"

#include <cmath>

namespace pellax
{

namespace
{
    constexpr double lnThousand = 6.907755278982137;

    // sin (2 pi turns), folded onto a quarter turn and summed as a Taylor series to x^15,
    // accurate to about 1e-10.
    double sineOfTurns (double turns)
    {
        auto x = turns - std::floor (turns + 0.5);

        if (x > 0.25)
            x = 0.5 - x;
        else if (x < -0.25)
            x = -0.5 - x;

        const auto angle = x * juce::MathConstants<double>::twoPi;
        const auto square = angle * angle;
        auto term = angle;
        auto sum = angle;

        for (int n = 2; n <= 15; n += 2)
        {
            term = -term * square / (double) (n * (n + 1));
            sum += term;
        }

        return sum;
    }

    // The factor per sample that multiplies a value by about e^exponent over numSamples.
    double growthPerSample (double exponent, int numSamples)
    {
        return 1.0 + exponent / (double) numSamples;
    }

    // An exponential sweep whose amplitude starts at startGain and grows by e^gainExponent
    // over the whole length; the second channel starts a quarter turn later.
    void writeSweep (juce::AudioBuffer<float>& audio, double sampleRate, double startGain, double gainExponent)
    {
        const auto numSamples = audio.getNumSamples();
        const auto frequencyStep = growthPerSample (lnThousand, numSamples);
        const auto gainStep = growthPerSample (gainExponent, numSamples);
        auto frequency = 20.0;
        auto gain = startGain;
        auto phase = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                audio.setSample (ch, i, (float) (gain * sineOfTurns (phase + 0.25 * ch)));

            phase += frequency / sampleRate;
            phase -= std::floor (phase);
            frequency *= frequencyStep;
            gain *= gainStep;
        }
    }

    void writeNoise (juce::AudioBuffer<float>& audio)
    {
        juce::Random random (20240611);

        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (ch, i, random.nextFloat() - 0.5f);
    }
}

juce::AudioBuffer<float> makeTestSignal (TestSignal signal, int numChannels, int numSamples, double sampleRate)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);

    switch (signal)
    {
        case TestSignal::sweep: writeSweep (audio, sampleRate, 0.5, 0.0); break;
        case TestSignal::noise: writeNoise (audio); break;
        case TestSignal::loud:  writeSweep (audio, sampleRate, 1.0, lnThousand); break;
        case TestSignal::tiny:  writeSweep (audio, sampleRate, 1e-30, -36.841361487904734); break; // ln 1e-16
    }

    return audio;
}

} // namespace pellax
