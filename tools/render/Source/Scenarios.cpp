#include "Scenarios.h"
#include "TestSignals.h"

#include "tests/engine/GoldenSchedule.h"

namespace pellax
{

namespace
{
    // Each scenario holds the knobs at their ends and middle in steps: in each mode, every
    // position of one knob meets every position of each other knob once (a Latin square).
    // A step lasts long enough for the 20 ms glides to settle; every third one starts
    // bypassed, and the effect comes back half way through it after a full cross-fade.
    constexpr float knobPositions[] = { 0.0f, 5.0f, 10.0f };
    constexpr int numSteps = 2 * 3 * 3;
    constexpr double halfStepSeconds = 0.0125;
    constexpr int preparedBlockSize = 512;

    void applyHalfStep (PellaxAudioProcessor& processor, int halfStep, double sampleRate)
    {
        const auto step = halfStep / 2;

        if (halfStep % 2 == 1)
        {
            setParam (processor, ParamIDs::bypass, 0.0f);
            return;
        }

        // Where the mode changes, the host prepares again, as on a device change.
        if (step == numSteps / 2)
            processor.prepareToPlay (sampleRate, preparedBlockSize);

        const auto distIndex = step % 3;
        const auto levelIndex = step / 3 % 3;
        setParam (processor, ParamIDs::dist, knobPositions[distIndex]);
        setParam (processor, ParamIDs::tone, knobPositions[(distIndex + levelIndex) % 3]);
        setParam (processor, ParamIDs::level, knobPositions[levelIndex]);
        setParam (processor, ParamIDs::mode, (float) (step / (numSteps / 2)));
        setParam (processor, ParamIDs::bypass, step % 3 == 1 ? 1.0f : 0.0f);
    }

    int halfStepLength (double sampleRate)
    {
        return juce::roundToInt (sampleRate * halfStepSeconds);
    }

    int steppedLength (double sampleRate)
    {
        return halfStepLength (sampleRate) * 2 * numSteps;
    }

    juce::AudioBuffer<float> renderStepped (double sampleRate, int numChannels, TestSignal signal)
    {
        const auto numSamples = steppedLength (sampleRate);
        auto audio = makeTestSignal (signal, numChannels, numSamples, sampleRate);

        PellaxAudioProcessor processor;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numChannels));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numChannels));
        processor.setBusesLayout (layout);
        processor.prepareToPlay (sampleRate, preparedBlockSize);

        // Odd block sizes, one longer than the prepared size, which the processor cuts up.
        const int blockSizes[] = { 1, 7, 64, 511, 512, 33, 300, 129, 1000 };
        const auto halfStepSamples = halfStepLength (sampleRate);
        juce::MidiBuffer midi;
        int halfStep = -1;
        int start = 0;

        for (int block = 0; start < numSamples; ++block)
        {
            if (start / halfStepSamples != halfStep)
            {
                halfStep = start / halfStepSamples;
                applyHalfStep (processor, halfStep, sampleRate);
            }

            const auto length = juce::jmin (blockSizes[block % 9], (halfStep + 1) * halfStepSamples - start);
            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), numChannels, start, length);
            processor.processBlock (view, midi);
            start += length;
        }

        return audio;
    }
}

std::vector<Scenario> allScenarios()
{
    std::vector<Scenario> scenarios { { "golden", 2, goldenScheduleLength, renderGoldenSchedule } };

    const std::pair<TestSignal, const char*> signals[] = {
        { TestSignal::sweep, "sweep" }, { TestSignal::noise, "noise" }, { TestSignal::loud, "loud" }, { TestSignal::tiny, "tiny" }
    };

    for (const auto sampleRate : { 44100, 48000, 88200, 96000, 192000 })
        for (const auto numChannels : { 1, 2 })
            for (const auto& [signal, signalName] : signals)
                scenarios.push_back ({ juce::String (sampleRate) + (numChannels == 1 ? "-mono-" : "-stereo-") + signalName,
                                       numChannels,
                                       steppedLength (sampleRate),
                                       [sampleRate, numChannels, signal = signal] { return renderStepped (sampleRate, numChannels, signal); } });

    return scenarios;
}

} // namespace pellax
