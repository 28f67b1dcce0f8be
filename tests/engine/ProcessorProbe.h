/*
 * Gives tests a view into one processor's private signal-chain state. Each accessor reads a member
 * of the referenced processor at the moment it is called, so a probe made right after prepare
 * still shows every later change. channel() is the only accessor that allows writing.
 */
#pragma once

#include "engine/PellaxAudioProcessor.h"

namespace pellax
{

// Read access to the processor's signal-chain state for the tests.
struct ProcessorProbe
{
    // Not owned: the processor must outlive the probe.
    PellaxAudioProcessor& p;

    // Writable access, so a test can plant values in a channel record and see whether processing
    // overwrites them.
    CircuitChannel& channel (size_t index) const { return p.channels[index]; }

    const std::array<CircuitChannel, 2>& channels() const { return p.channels; }
    const juce::dsp::Oversampling<float>* oversampler() const { return p.oversampler.get(); }
    const juce::AudioBuffer<float>& dryBuffer() const { return p.dryBuffer; }
    const juce::AudioBuffer<float>& dryDelayBuffer() const { return p.dryDelayBuffer; }
    int dryDelayWritePos() const { return p.dryDelayWritePos; }
    int oversamplerLatency() const { return p.oversamplerLatency; }
    double bypassMix() const { return p.bypassMix; }
    double bypassRampStep() const { return p.bypassRampStep; }
    std::array<double, 4> lastControls() const { return { p.lastDist, p.lastTone, p.lastLevel, p.lastMode }; }
    int oversamplingOrder() const { return p.oversamplingOrder; }
    int channelCount() const { return p.channelCount; }
};

} // namespace pellax
