#pragma once

// The fixed input and control schedule whose output is stored in fixtures/golden-chain.f32.
// The golden test and the render tool both run it from here, so the two can never drift apart.
#include "engine/PellaxAudioProcessor.h"
#include "tests/ParameterHelpers.h"

#include <cmath>

namespace pellax
{

constexpr int goldenScheduleLength = 4096;

// Two plucks, one with a little noise, through odd block sizes, with controls and bypass moving
// between blocks and one prepare mid-stream. Returns the two output channels.
inline juce::AudioBuffer<float> renderGoldenSchedule()
{
    constexpr int numSamples = goldenScheduleLength;
    juce::AudioBuffer<float> audio (2, numSamples);
    juce::Random random (1234);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = i / 48000.0;
        const auto pluck = 0.4 * std::exp (-t * 5.0);
        audio.setSample (0, i, (float) (pluck * std::sin (2.0 * juce::MathConstants<double>::pi * 196.0 * t) + 0.01 * (random.nextFloat() - 0.5f)));
        audio.setSample (1, i, (float) (pluck * std::sin (2.0 * juce::MathConstants<double>::pi * 147.0 * t + 0.3)));
    }

    PellaxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;

    const int blockSizes[] = { 1, 7, 64, 511, 512, 33, 300, 129 };
    int start = 0;

    for (int block = 0; start < numSamples; ++block)
    {
        switch (block)
        {
            case 2:  setParam (processor, ParamIDs::dist, 9.5f); break;
            case 3:  setParam (processor, ParamIDs::tone, 2.25f); break;
            case 4:  setParam (processor, ParamIDs::mode, 1.0f); break;
            case 6:  setParam (processor, ParamIDs::bypass, 1.0f); break;
            case 8:  setParam (processor, ParamIDs::bypass, 0.0f); setParam (processor, ParamIDs::level, 8.0f); break;
            case 10: processor.prepareToPlay (48000.0, 512); break;
            case 11: setParam (processor, ParamIDs::dist, 0.0f); setParam (processor, ParamIDs::mode, 0.0f); break;
            default: break;
        }

        const auto length = juce::jmin (blockSizes[block % 8], numSamples - start);
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, start, length);
        processor.processBlock (view, midi);
        start += length;
    }

    return audio;
}

} // namespace pellax
