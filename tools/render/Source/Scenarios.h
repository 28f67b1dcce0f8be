#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

namespace pellax
{

// One stretch of the processor's output: its name, its shape and how to make it.
// A render file holds the chosen scenarios one after the other, each channel after channel,
// as raw native float32; the golden scenario alone is laid out as the golden fixture is.
struct Scenario
{
    juce::String name;
    int numChannels;
    int numSamples;
    std::function<juce::AudioBuffer<float>()> render;
};

// The golden schedule, then every sample rate, channel layout and test signal in turn.
std::vector<Scenario> allScenarios();

} // namespace pellax
