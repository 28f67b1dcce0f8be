// The oversampled stage runs the channels side by side; a mono stream runs alone with the
// second lane repeating the first. Channels are independent, so a mono processor must give
// exactly what channel 0 of a stereo one gives for the same input and controls.
#include "engine/PellaxAudioProcessor.h"
#include "tests/ParameterHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace pellax
{
namespace
{

TEST (OversampledStage, MonoMatchesTheFirstChannelOfStereo)
{
    constexpr int numSamples = 6000;
    juce::AudioBuffer<float> stereo (2, numSamples), mono (1, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = i / 48000.0;
        const auto decay = std::exp (-t * 4.0);
        stereo.setSample (0, i, (float) (0.5 * decay * (std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t) + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t))));
        stereo.setSample (1, i, (float) (0.2 * decay * std::sin (2.0 * juce::MathConstants<double>::pi * 97.0 * t)));
        mono.setSample (0, i, stereo.getSample (0, i));
    }

    PellaxAudioProcessor stereoProcessor, monoProcessor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (monoProcessor.setBusesLayout (layout));

    stereoProcessor.prepareToPlay (48000.0, 512);
    monoProcessor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;

    // Block lengths around the stage's internal runs of 64 oversampled samples, with the
    // controls moving so that the glides run too.
    const int blockSizes[] = { 1, 15, 16, 17, 512, 100, 333 };
    int start = 0;

    for (int block = 0; start < numSamples; ++block)
    {
        for (auto* processor : { &stereoProcessor, &monoProcessor })
        {
            if (block == 3) setParam (*processor, ParamIDs::dist, 10.0f);
            if (block == 6) setParam (*processor, ParamIDs::mode, 1.0f);
            if (block == 12) setParam (*processor, ParamIDs::dist, 2.0f);
        }

        const auto length = juce::jmin (blockSizes[block % 7], numSamples - start);
        juce::AudioBuffer<float> stereoView (stereo.getArrayOfWritePointers(), 2, start, length);
        juce::AudioBuffer<float> monoView (mono.getArrayOfWritePointers(), 1, start, length);
        stereoProcessor.processBlock (stereoView, midi);
        monoProcessor.processBlock (monoView, midi);
        start += length;
    }

    EXPECT_GT (mono.getMagnitude (0, 0, numSamples), 0.0f);
    EXPECT_EQ (std::memcmp (mono.getReadPointer (0), stereo.getReadPointer (0), sizeof (float) * numSamples), 0);
}

} // namespace
} // namespace pellax
