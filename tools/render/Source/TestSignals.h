#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace pellax
{

// The inputs the render tool feeds the processor. They are made with + - * / and floor only,
// never the C library's sin or exp, so that every build feeds the same bits and a difference
// in the output is the processor's own.
enum class TestSignal
{
    sweep, // a sine sweep from 20 Hz to 20 kHz at half scale
    noise, // white noise at half scale
    loud,  // the sweep rising from full scale to 1000 times that
    tiny   // the sweep falling from 1e-30 to below the smallest float
};

juce::AudioBuffer<float> makeTestSignal (TestSignal signal, int numChannels, int numSamples, double sampleRate);

} // namespace pellax
