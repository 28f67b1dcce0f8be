// The channels run side by side through the whole chain; a mono stream runs alone with the
// second lane repeating the first. Channels are independent, so a mono processor must give
// exactly what channel 0 of a stereo one gives for the same input and controls, and swapping
// the inputs of a stereo one must swap its outputs bit for bit.
#include "engine/PellaxAudioProcessor.h"
#include "tests/ParameterHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace pellax
{
namespace
{

constexpr int numSamples = 6000;

// Two differing plucks, channel 0 louder and richer.
juce::AudioBuffer<float> twoPlucks()
{
    juce::AudioBuffer<float> audio (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = i / 48000.0;
        const auto decay = std::exp (-t * 4.0);
        audio.setSample (0, i, (float) (0.5 * decay * (std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t) + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t))));
        audio.setSample (1, i, (float) (0.2 * decay * std::sin (2.0 * juce::MathConstants<double>::pi * 97.0 * t)));
    }

    return audio;
}

// Block lengths around the stage's internal runs of 64 oversampled samples, with the
// controls moving so that the glides run too. Each processor runs the same schedule.
void runSchedule (std::initializer_list<std::pair<PellaxAudioProcessor*, juce::AudioBuffer<float>*>> runs)
{
    for (auto [processor, audio] : runs)
        processor->prepareToPlay (48000.0, 512);

    juce::MidiBuffer midi;
    const int blockSizes[] = { 1, 15, 16, 17, 512, 100, 333 };
    int start = 0;

    for (int block = 0; start < numSamples; ++block)
    {
        const auto length = juce::jmin (blockSizes[block % 7], numSamples - start);

        for (auto [processor, audio] : runs)
        {
            if (block == 3) setParam (*processor, ParamIDs::dist, 10.0f);
            if (block == 6) setParam (*processor, ParamIDs::mode, 1.0f);
            if (block == 12) setParam (*processor, ParamIDs::dist, 2.0f);

            juce::AudioBuffer<float> view (audio->getArrayOfWritePointers(), audio->getNumChannels(), start, length);
            processor->processBlock (view, midi);
        }

        start += length;
    }
}

bool sameBits (const float* a, const float* b)
{
    return std::memcmp (a, b, sizeof (float) * numSamples) == 0;
}

TEST (OversampledStage, MonoMatchesTheFirstChannelOfStereo)
{
    auto stereo = twoPlucks();
    juce::AudioBuffer<float> mono (1, numSamples);
    mono.copyFrom (0, 0, stereo, 0, 0, numSamples);

    PellaxAudioProcessor stereoProcessor, monoProcessor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (monoProcessor.setBusesLayout (layout));

    runSchedule ({ { &stereoProcessor, &stereo }, { &monoProcessor, &mono } });

    EXPECT_GT (mono.getMagnitude (0, 0, numSamples), 0.0f);
    EXPECT_TRUE (sameBits (mono.getReadPointer (0), stereo.getReadPointer (0)));
}

TEST (OversampledStage, SwappedInputsGiveSwappedOutputs)
{
    auto straight = twoPlucks();
    juce::AudioBuffer<float> swapped (2, numSamples);
    swapped.copyFrom (0, 0, straight, 1, 0, numSamples);
    swapped.copyFrom (1, 0, straight, 0, 0, numSamples);

    PellaxAudioProcessor straightProcessor, swappedProcessor;
    runSchedule ({ { &straightProcessor, &straight }, { &swappedProcessor, &swapped } });

    EXPECT_FALSE (sameBits (straight.getReadPointer (0), straight.getReadPointer (1)));
    EXPECT_TRUE (sameBits (straight.getReadPointer (0), swapped.getReadPointer (1)));
    EXPECT_TRUE (sameBits (straight.getReadPointer (1), swapped.getReadPointer (0)));
}

} // namespace
} // namespace pellax
