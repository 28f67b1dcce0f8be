// The strict checks a plug-in validator runs, ported to this processor.
#include "engine/PellaxAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pellax
{
namespace
{

// nextFloat is in [0, 1), so each sample lies in [-1, 1).
void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
}

// No NaN, no infinity and no subnormal may leave the processor.
::testing::AssertionResult isClean (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto v = buffer.getSample (ch, i);

            // Subnormals fail the check as well as NaN and infinity.
            if (! std::isfinite (v) || std::fpclassify (v) == FP_SUBNORMAL)
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i << " is " << v;
        }

    return ::testing::AssertionSuccess();
}

void randomiseParameters (PellaxAudioProcessor& processor, juce::Random& random)
{
    // Every parameter the processor exposes, mode and bypass included, gets a random normalised
    // value in [0, 1).
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (random.nextFloat());
}

TEST (Validator, NoiseAtEveryRateAndBlockSizeComesOutClean)
{
    juce::Random random (99);

    // There are fifteen settings, each with a fresh processor and its own random parameters.
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
        for (auto blockSize : { 64, 128, 256, 512, 1024 })
        {
            PellaxAudioProcessor processor;
            randomiseParameters (processor, random);
            processor.prepareToPlay (rate, blockSize);

            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            // Twenty blocks per setting make any state carried between blocks part of the test.
            for (int block = 0; block < 20; ++block)
            {
                fillNoise (buffer, random);
                processor.processBlock (buffer, midi);
                ASSERT_TRUE (isClean (buffer)) << rate << " Hz, block " << blockSize;
            }
        }
}

TEST (Validator, AutomationEvery32SamplesComesOutClean)
{
    juce::Random random (5);
    PellaxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 100; ++block)
    {
        fillNoise (buffer, random);

        for (int start = 0; start < 512; start += 32)
        {
            randomiseParameters (processor, random);
            // This buffer refers to the outer buffer's channels from start onwards without
            // copying, so sixteen 32-sample pieces process the whole 512-sample block in place.
            juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 2, start, 32);
            processor.processBlock (piece, midi);
        }

        ASSERT_TRUE (isClean (buffer)) << "block " << block;
    }
}

TEST (Validator, StateRoundTripRestoresRandomValuesExactly)
{
    juce::Random random (17);

    for (int round = 0; round < 20; ++round)
    {
        PellaxAudioProcessor source;
        randomiseParameters (source, random);

        juce::MemoryBlock first, second;
        source.getStateInformation (first);
        source.getStateInformation (second);
        // Saving twice must give identical bytes, so the act of saving must not change the state.
        EXPECT_EQ (first, second);

        PellaxAudioProcessor target;
        target.setStateInformation (first.getData(), (int) first.getSize());

        // Values are compared with exact float equality, not within a tolerance.
        for (auto* id : { ParamIDs::dist, ParamIDs::tone, ParamIDs::level, ParamIDs::mode, ParamIDs::bypass })
            EXPECT_EQ (target.apvts.getRawParameterValue (id)->load(), source.apvts.getRawParameterValue (id)->load()) << round << " " << id;

        juce::MemoryBlock restored;
        target.getStateInformation (restored);
        // The restored state, saved again, must match the original block byte for byte.
        EXPECT_EQ (restored, first);
    }
}

TEST (Validator, PrepareAgainWithoutReleaseAndADoubleSizeBlock)
{
    juce::Random random (3);
    PellaxAudioProcessor processor;
    juce::MidiBuffer midi;

    processor.prepareToPlay (44100.0, 256);
    // The processor was prepared for 256 samples but is given a 512-sample block.
    juce::AudioBuffer<float> buffer (2, 512);
    fillNoise (buffer, random);
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (isClean (buffer));

    // This second prepare comes without releaseResources in between and changes both the rate and
    // the block size.
    processor.prepareToPlay (96000.0, 128);
    fillNoise (buffer, random);
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (isClean (buffer));
    EXPECT_EQ (processor.getLatencySamples(), 6);
}

} // namespace
} // namespace pellax
