// Guards the exact output of the whole chain: a fixed input and control schedule whose
// output was stored once. Any change to the arithmetic's order shows up here bit for bit.
// To store a new reference on purpose, run with BRINDLEX_WRITE_GOLDEN=1.
#include "engine/PellaxAudioProcessor.h"
#include "tests/ParameterHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace pellax
{
namespace
{

constexpr int numSamples = 4096;

juce::File goldenFile()
{
    return juce::File (__FILE__).getSiblingFile ("fixtures").getChildFile ("golden-chain.f32");
}

juce::AudioBuffer<float> runSchedule()
{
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

    // Odd block sizes, controls and bypass moving between blocks, one prepare mid-stream.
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

TEST (GoldenChain, OutputMatchesTheStoredReference)
{
    const auto output = runSchedule();
    const auto bytes = sizeof (float) * (size_t) numSamples;

    if (juce::SystemStats::getEnvironmentVariable ("BRINDLEX_WRITE_GOLDEN", {}).isNotEmpty())
    {
        juce::FileOutputStream out (goldenFile());
        out.setPosition (0);
        out.truncate();
        out.write (output.getReadPointer (0), bytes);
        out.write (output.getReadPointer (1), bytes);
    }

    juce::MemoryBlock stored;
    ASSERT_TRUE (goldenFile().loadFileAsData (stored)) << goldenFile().getFullPathName();
    ASSERT_EQ (stored.getSize(), 2 * bytes);

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* expected = static_cast<const float*> (stored.getData()) + ch * numSamples;

        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (std::memcmp (output.getReadPointer (ch) + i, expected + i, sizeof (float)), 0)
                << "channel " << ch << " sample " << i << ": " << output.getSample (ch, i) << " vs " << expected[i];
    }
}

} // namespace
} // namespace pellax
