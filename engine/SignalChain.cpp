#include "engine/CircuitStages.h"
#include "engine/PellaxAudioProcessor.h"

#include <cmath>

namespace pellax
{

void PellaxAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    channelCount = juce::jlimit (1, 2, getTotalNumOutputChannels());

    oversampler = std::make_unique<juce::dsp::Oversampling<float>> ((size_t) channelCount,
                                                                    (size_t) oversamplingOrder,
                                                                    juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                                                    true,
                                                                    true);
    oversampler->initProcessing ((size_t) juce::jmax (1, samplesPerBlock));
    oversampler->reset();

    const auto oversampledRate = sampleRate * (double) (1 << oversamplingOrder);
    for (auto& channel : channels)
        channel.prepare (sampleRate, oversampledRate);

    lastDist = lastTone = lastLevel = lastMode = -1.0;

    oversamplerLatency = juce::roundToInt (oversampler->getLatencyInSamples());
    setLatencySamples (oversamplerLatency);

    dryBuffer.setSize (channelCount, juce::jmax (1, samplesPerBlock), false, true, true);
    dryDelayBuffer.setSize (channelCount, juce::jmax (1, oversamplerLatency), false, true, true);
    dryBuffer.clear();
    dryDelayBuffer.clear();
    dryDelayWritePos = 0;

    bypassRampStep = 1.0 / (sampleRate * 0.01);
    bypassMix = bypassParam != nullptr && bypassParam->get() ? 0.0 : 1.0;
}

void PellaxAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto n = juce::jmin (getTotalNumInputChannels(), getTotalNumOutputChannels(), channelCount);

    for (auto ch = juce::jmax (n, 0); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    if (n <= 0 || numSamples <= 0 || oversampler == nullptr)
        return;

    // The oversampler only holds the prepared block length, so a longer block is processed
    // in pieces of that length, exactly as if the device had delivered them one by one.
    // dryBuffer was sized to that length by prepareToPlay and never needs to grow.
    const auto pieceLength = dryBuffer.getNumSamples();

    for (int start = 0; start < numSamples; start += pieceLength)
    {
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), n, start, juce::jmin (pieceLength, numSamples - start));
        processPiece (piece);
    }
}

void PellaxAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer)
{
    const auto n = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    // Keep the unprocessed input for the bypass cross-fade. A device that hands us NaN or
    // infinity gets silence for that sample, so the filters and the solver never go non-finite.
    for (int ch = 0; ch < n; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        auto* dry = dryBuffer.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;

            dry[i] = samples[i];
        }
    }

    updateControlTargets (n);

    // The channels run side by side on lanes; a single channel runs in both.
    CircuitLanes lanes (channels[0], channels[(size_t) (n - 1)]);
    processInputStage (lanes, buffer.getWritePointer (0), buffer.getWritePointer (n - 1), (size_t) numSamples);

    juce::dsp::AudioBlock<float> block (buffer);
    auto oversampled = oversampler->processSamplesUp (block);
    processOversampledStage (lanes, oversampled.getChannelPointer (0), oversampled.getChannelPointer ((size_t) (n - 1)), oversampled.getNumSamples());

    oversampler->processSamplesDown (block);
    processOutputStage (lanes, buffer.getWritePointer (0), buffer.getWritePointer (n - 1), (size_t) numSamples);
    lanes.store();

    applyBypassCrossFade (buffer);
}

void PellaxAudioProcessor::updateControlTargets (int n)
{
    const auto d = (double) distValue->load() * 0.1;
    const auto t = (double) toneValue->load() * 0.1;
    const auto l = (double) levelValue->load() * 0.1;
    const auto m = modeValue->load() > 0.5f ? 1.0 : 0.0;

    // Exact comparison on purpose: any change, however small, recomputes, and NaN counts as one.
    if (d == lastDist && t == lastTone && l == lastLevel && m == lastMode)
        return;

    const auto distConductance = 1.0 / (std::pow (clampTo (d, 0.0, 1.0), 1.5) * 250000.0 + 1000.0);
    const auto levelGain = (std::exp (clampTo (l, 0.0, 1.0) * 3.2) - 1.0) / (std::exp (3.2) - 1.0);

    for (int ch = 0; ch < n; ++ch)
    {
        auto& channel = channels[(size_t) ch];
        channel.distConductanceTarget = distConductance;
        channel.modeBlendTarget = clampTo (m, 0.0, 1.0);
        channel.levelGainTarget = levelGain;
        channel.setTone (t, false);
    }

    lastDist = d;
    lastTone = t;
    lastLevel = l;
    lastMode = m;
}

void PellaxAudioProcessor::applyBypassCrossFade (juce::AudioBuffer<float>& buffer)
{
    const auto target = bypassParam != nullptr && bypassParam->get() ? 0.0 : 1.0;
    const auto delayInUse = oversamplerLatency > 0 && dryDelayBuffer.getNumSamples() >= oversamplerLatency;

    // With a latency the delay lines must hear every block, so only a settled, latency-free
    // effect skips this.
    if (bypassMix == target && target == 1.0 && ! delayInUse)
        return;

    auto mix = bypassMix;
    auto pos = dryDelayWritePos;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        const auto* dryIn = dryBuffer.getReadPointer (ch);
        auto* delayLine = dryDelayBuffer.getWritePointer (ch);
        mix = bypassMix;
        pos = dryDelayWritePos;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            auto dry = dryIn[i];

            if (delayInUse)
            {
                std::swap (dry, delayLine[pos]);

                if (++pos >= oversamplerLatency)
                    pos = 0;
            }

            mix += clampTo (target - mix, -bypassRampStep, bypassRampStep);
            samples[i] = (float) ((1.0 - mix) * (double) dry + mix * (double) samples[i]);
        }
    }

    bypassMix = mix;
    dryDelayWritePos = pos;
}

} // namespace pellax
