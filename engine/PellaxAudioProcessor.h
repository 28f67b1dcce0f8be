/*
 * A mono or stereo effect whose input and output layouts must match. Each block is cut into pieces
 * of the prepared length. Each piece runs the circuit's input, oversampled and output stages, with
 * the channels side by side on lanes, and then cross-fades against the dry input for bypass. Knob
 * values are read through the atomic pointers and are turned into channel targets only when they
 * change.
 */
#pragma once

#include "engine/CircuitChannel.h"
#include "engine/Parameters.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

namespace pellax
{

class PellaxAudioProcessor : public juce::AudioProcessor
{
public:
    PellaxAudioProcessor();
    ~PellaxAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The editor's size in percent, kept in the state beside the parameters.
    static constexpr const char* uiSizePercentId = "uiSizePercent";

    juce::AudioProcessorValueTreeState apvts;
    PresetManager presetManager;

private:
    // Lets the tests look at the signal chain's state without widening the public interface.
    friend struct ProcessorProbe;

    void processPiece (juce::AudioBuffer<float>& buffer);
    void updateControlTargets (int numChannels);
    void applyBypassCrossFade (juce::AudioBuffer<float>& buffer);

    // A mono layout runs channels[0] in both lanes.
    std::array<CircuitChannel, 2> channels;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;

    std::atomic<float>* distValue = nullptr;
    std::atomic<float>* toneValue = nullptr;
    std::atomic<float>* levelValue = nullptr;
    std::atomic<float>* modeValue = nullptr;
    juce::AudioParameterBool* bypassParam = nullptr;

    // dryDelayBuffer is a ring of oversamplerLatency samples, written at dryDelayWritePos, that
    // delays the dry input so it lines up with the wet signal.
    juce::AudioBuffer<float> dryBuffer;
    juce::AudioBuffer<float> dryDelayBuffer;
    int dryDelayWritePos = 0;
    int oversamplerLatency = 0;
    // bypassMix runs from 0 (dry) to 1 (wet) and moves by bypassRampStep each sample, so at 48 kHz
    // the step is 1/480, a 10 ms fade.
    double bypassMix = 1.0;
    double bypassRampStep = 1.0;
    // These start at -1, which no scaled control value takes, so the first update always
    // recomputes.
    double lastDist = -1.0;
    double lastTone = -1.0;
    double lastLevel = -1.0;
    double lastMode = -1.0;
    // Order 2 oversamples by 1 << 2 = 4.
    int oversamplingOrder = 2;
    int channelCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellaxAudioProcessor)
};

} // namespace pellax
