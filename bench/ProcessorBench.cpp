// The whole processBlock against the framework oversampler's up and down alone, on 10 s of
// a guitar-like stereo signal at 48 kHz in blocks of 512.
#include "engine/PellaxAudioProcessor.h"
#include "tests/ParameterHelpers.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// Ten seconds at this rate is 480000 samples per channel, walked in blocks of blockSize.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int totalSamples = 10 * (int) sampleRate;

// Plucked notes: a few harmonics with a fast decay, re-struck every half second.
const juce::AudioBuffer<float>& guitarSignal()
{
    // Built on the first call and kept for the rest of the process, so every benchmark after the
    // first reads the same buffer without rebuilding it.
    static const auto signal = []
    {
        juce::AudioBuffer<float> buffer (2, totalSamples);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < totalSamples; ++i)
            {
                // The time since the last strike restarts every half second; for example, sample
                // 36000 is 0.75 s in, so t is 0.25.
                const auto t = std::fmod (i / sampleRate, 0.5);
                // The integer division steps every 24000 samples (half a second), cycling the
                // pitch through 82.4, 164.8, 247.2 and 329.6 Hz; the right channel is pitched 0.3
                // % higher so the two channels differ.
                const auto f = 82.4 * (1 + (i / 24000) % 4) * (ch == 0 ? 1.0 : 1.003);
                double v = 0.0;

                for (int h = 1; h <= 5; ++h)
                    v += std::sin (2.0 * juce::MathConstants<double>::pi * f * h * t) / h;

                // Five harmonics at 1/h sum to at most about 2.28, so the samples stay within
                // about ±0.57 before the decay.
                buffer.setSample (ch, i, (float) (0.25 * v * std::exp (-t * 6.0)));
            }

        return buffer;
    }();

    return signal;
}

void reportRate (benchmark::State& state)
{
    const auto stereoSamples = (double) state.iterations() * totalSamples;
    // kIsRate divides by the elapsed seconds and kInvert flips the result, giving seconds per 1e-9
    // stereo samples, which is nanoseconds per stereo sample.
    state.counters["ns_per_stereo_sample"] = benchmark::Counter (stereoSamples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio per second of wall time; for example, 10 s processed in 0.1 s reads as 100.
    state.counters["x_real_time"] = benchmark::Counter (stereoSamples / sampleRate, benchmark::Counter::kIsRate);
}

// The parameters are set before prepareToPlay, and all setup stays outside the timed loop.
void processTenSeconds (benchmark::State& state, float dist, float mode)
{
    pellax::PellaxAudioProcessor processor;
    pellax::setParam (processor, pellax::ParamIDs::dist, dist);
    pellax::setParam (processor, pellax::ParamIDs::mode, mode);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
        for (int start = 0; start < totalSamples; start += blockSize)
        {
            // processBlock works in place, so each block is copied fresh from the source signal.
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, guitarSignal(), ch, start, blockSize);

            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

    reportRate (state);
}

void BM_ProcessBlockDefaults (benchmark::State& state) { processTenSeconds (state, 5.0f, 0.0f); }
void BM_ProcessBlockDist10ModeII (benchmark::State& state) { processTenSeconds (state, 10.0f, 1.0f); }

void BM_OversamplerUpDownAlone (benchmark::State& state)
{
    // Two channels, two stages of two (four times the rate), with polyphase IIR half-band filters,
    // maximum quality and integer latency.
    juce::dsp::Oversampling<float> oversampler (2, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
    oversampler.initProcessing (blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
        for (int start = 0; start < totalSamples; start += blockSize)
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, guitarSignal(), ch, start, blockSize);

            juce::dsp::AudioBlock<float> block (buffer);
            benchmark::DoNotOptimize (oversampler.processSamplesUp (block).getChannelPointer (0));
            // Writes the downsampled result back into block, and so into buffer.
            oversampler.processSamplesDown (block);
        }

    reportRate (state);
}

} // namespace

BENCHMARK (BM_ProcessBlockDefaults)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ProcessBlockDist10ModeII)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OversamplerUpDownAlone)->Unit (benchmark::kMillisecond);
