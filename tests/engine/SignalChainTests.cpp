/*
 * Runs prepared processors on synthetic audio and checks the signal chain through the probe. The
 * tests cover what prepare sizes, how controls map to channel targets and when those targets are
 * recomputed, the bypass crossfade and its latency-aligned dry path, and the control glides. They
 * also cover independence from block size, non-finite input, the floating-point mode, subnormal
 * state, and allocation on the audio path. The helpers build a decaying two-harmonic signal and
 * feed it through processBlock in views of one block size, so each buffer is overwritten in place
 * piece by piece. Outputs are compared bit for bit wherever the chain is expected to be exact.
 */
#include "tests/AllocationCounter.h"
#include "tests/ParameterHelpers.h"
#include "tests/engine/ProcessorProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

namespace pellax
{
namespace
{

// A guitar-like test signal: a few decaying harmonics, different per channel.
juce::AudioBuffer<float> makeSignal (int channels, int samples, double sampleRate = 44100.0, float gain = 0.3f)
{
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
        {
            const auto t = i / sampleRate;
            // Channel ch plays 110·(ch+1) Hz plus its third harmonic at half amplitude, so the
            // channels differ: channel 1 is 220 Hz with 660 Hz.
            const auto f = 110.0 * (ch + 1);
            const auto v = std::sin (2.0 * juce::MathConstants<double>::pi * f * t) + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 3.0 * f * t);
            // The peak is at most 1.5·gain, and it decays with a time constant of half a second.
            buffer.setSample (ch, i, (float) (gain * v * std::exp (-t * 2.0)));
        }

    return buffer;
}

// Feeds the buffer as consecutive views of blockSize samples, the last one shorter; 1000 samples
// at 64 gives fifteen blocks of 64 and one of 40.
void process (PellaxAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);
        // The view shares the buffer's channel pointers offset by start, so the processed audio
        // replaces the input.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}

// Returns false at once when the shapes differ; otherwise it compares raw bytes per channel, so -0
// and +0 count as different.
bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

// A failed ASSERT here returns only from this helper; the calling test carries on.
void makeMono (PellaxAudioProcessor& processor)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (layout));
}

TEST (SignalChain, PrepareSizesEverything)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    const ProcessorProbe probe { processor };

    // Stereo by default, so prepare counts two channels.
    EXPECT_EQ (probe.channelCount(), 2);
    ASSERT_NE (probe.oversampler(), nullptr);
    // The latency is the oversampler's, rounded to whole samples, and it is the latency reported
    // to the host.
    EXPECT_EQ (probe.oversamplerLatency(), juce::roundToInt (probe.oversampler()->getLatencyInSamples()));
    EXPECT_GT (probe.oversamplerLatency(), 0);
    EXPECT_EQ (processor.getLatencySamples(), probe.oversamplerLatency());
    EXPECT_EQ (probe.dryBuffer().getNumChannels(), 2);
    // The dry buffer holds one block of the prepared size; the dry delay line holds exactly the
    // latency.
    EXPECT_EQ (probe.dryBuffer().getNumSamples(), 256);
    EXPECT_EQ (probe.dryDelayBuffer().getNumSamples(), probe.oversamplerLatency());
    // The bypass fade lasts 10 ms: at 44100 Hz it moves 1/441 per sample.
    EXPECT_EQ (probe.bypassRampStep(), 1.0 / (44100.0 * 0.01));
    EXPECT_EQ (probe.lastControls(), (std::array<double, 4> { -1.0, -1.0, -1.0, -1.0 }));
    EXPECT_EQ (probe.channels()[1].sampleRate, 44100.0);
}

TEST (SignalChain, ExtraBufferChannelsComeOutSilent)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);

    auto buffer = makeSignal (3, 128);
    process (processor, buffer, 128);

    // The third channel has no bus: it comes out silent while the two bus channels carry audio.
    EXPECT_EQ (buffer.getMagnitude (2, 0, 128), 0.0f);
    EXPECT_GT (buffer.getMagnitude (0, 0, 128), 0.0f);
}

TEST (SignalChain, MonoUsesTheFirstRecordOnly)
{
    PellaxAudioProcessor processor;
    makeMono (processor);
    processor.prepareToPlay (44100.0, 64);
    const ProcessorProbe probe { processor };

    setParam (processor, ParamIDs::dist, 10.0f);
    auto buffer = makeSignal (1, 64);
    process (processor, buffer, 64);

    // Only record 0 is processed. Record 1 still holds 7.9365e-6, which is 1/126000, while record
    // 0 holds dist 10's target of 1/251000.
    EXPECT_EQ (probe.channelCount(), 1);
    EXPECT_EQ (probe.channels()[0].distConductanceTarget, 1.0 / (250000.0 + 1000.0));
    EXPECT_EQ (probe.channels()[1].distConductanceTarget, 7.936507936507936e-06);
    // The record's sample rate is the device rate.
    EXPECT_EQ (probe.channels()[1].sampleRate, 44100.0);
}

// A dist and level knob pair, with the targets it must produce.
struct ControlCase
{
    float dist, level;
    double distTarget, levelTarget;
};

TEST (SignalChain, ControlTargets)
{
    // Dist d maps to 1/((d/10)^1.5·250000 + 1000), so 0 gives 1/1000 and 10 gives 1/251000. Level
    // l maps to (e^(0.32·l) − 1)/(e^3.2 − 1), so 0 gives 0, 5 gives about 0.168 and 10 gives 1.
    const ControlCase cases[] = {
        { 0.0f, 0.0f, 0.001, 0.0 },
        { 5.0f, 5.0f, 1.0 / (std::pow (0.5, 1.5) * 250000.0 + 1000.0), (std::exp (1.6) - 1.0) / (std::exp (3.2) - 1.0) },
        { 10.0f, 10.0f, 1.0 / (250000.0 + 1000.0), 1.0 },
    };

    for (const auto& c : cases)
    {
        PellaxAudioProcessor processor;
        processor.prepareToPlay (44100.0, 32);
        setParam (processor, ParamIDs::dist, c.dist);
        setParam (processor, ParamIDs::level, c.level);

        auto buffer = makeSignal (2, 32);
        process (processor, buffer, 32);

        const ProcessorProbe probe { processor };
        for (const auto& channel : probe.channels())
        {
            EXPECT_EQ (channel.distConductanceTarget, c.distTarget) << c.dist;
            EXPECT_EQ (channel.levelGainTarget, c.levelTarget) << c.level;
        }
    }

    // Pins the midpoint values to literals, so a pow or exp that rounds differently on some system
    // shows up here.
    EXPECT_NEAR (1.0 / (std::pow (0.5, 1.5) * 250000.0 + 1000.0), 1.1187140452962738e-05, 1e-20);
    EXPECT_NEAR ((std::exp (1.6) - 1.0) / (std::exp (3.2) - 1.0), 0.1679816148660755, 1e-15);
}

TEST (SignalChain, ModeIsTwoOnlyAboveOneHalf)
{
    // The raw value is stored directly. 0.5 must give blend 0, while 0.51 and 1 give blend 1, so
    // mode II starts strictly above one half.
    for (auto [raw, blend] : { std::pair { 0.5f, 0.0 }, std::pair { 0.51f, 1.0 }, std::pair { 1.0f, 1.0 } })
    {
        PellaxAudioProcessor processor;
        processor.prepareToPlay (44100.0, 16);
        processor.apvts.getRawParameterValue (ParamIDs::mode)->store (raw);

        auto buffer = makeSignal (2, 16);
        process (processor, buffer, 16);
        EXPECT_EQ (ProcessorProbe { processor }.channels()[0].modeBlendTarget, blend) << raw;
    }
}

TEST (SignalChain, UnchangedControlsUpdateNoTarget)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    const ProcessorProbe probe { processor };

    auto buffer = makeSignal (2, 64);
    process (processor, buffer, 64);

    // Plant values a recomputation would overwrite.
    probe.channel (0).levelGainTarget = 0.25;
    probe.channel (0).appliedTone = 0.9;
    // The controls are the same as in the first block, so the planted values must survive.
    process (processor, buffer, 64);

    EXPECT_EQ (probe.channels()[0].levelGainTarget, 0.25);
    EXPECT_EQ (probe.channels()[0].appliedTone, 0.9);

    // Moving tone alone by 0.01 also recomputes the level target, so a change to any control
    // refreshes it.
    setParam (processor, ParamIDs::tone, 5.01f);
    process (processor, buffer, 64);
    EXPECT_NE (probe.channels()[0].levelGainTarget, 0.25);
}

TEST (SignalChain, BypassSettledOnDelaysTheInputBitForBit)
{
    for (auto blockSize : { 1, 37, 512 })
    {
        PellaxAudioProcessor processor;
        // Bypass is set before prepare, so the mix starts at 0, fully dry, with no fade.
        setParam (processor, ParamIDs::bypass, 1.0f);
        processor.prepareToPlay (48000.0, blockSize);
        const auto latency = processor.getLatencySamples();
        ASSERT_GT (latency, 0);
        EXPECT_EQ (ProcessorProbe { processor }.bypassMix(), 0.0);

        const auto input = makeSignal (2, 2000, 48000.0);
        auto output = input;
        process (processor, output, blockSize);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 2000; ++i)
                ASSERT_EQ (output.getSample (ch, i), i < latency ? 0.0f : input.getSample (ch, i - latency)) << blockSize << " " << ch << " " << i;
    }
}

// The delay line hears the input while the effect is on, so a switch to bypass after a long
// stretch fades from the wet signal into dry audio that is already aligned with it.
TEST (SignalChain, BypassAfterALongStretchFadesIntoAlignedDryAudio)
{
    // 3000 samples wet, then 1000 after the switch, in blocks of 100.
    constexpr int blockSize = 100, stretch = 3000, length = 4000;

    // Two processors hear the same input; only one of them is switched to bypass, so the
    // other one's output is the wet signal bit for bit.
    PellaxAudioProcessor switched, wetOnly;
    switched.prepareToPlay (44100.0, blockSize);
    wetOnly.prepareToPlay (44100.0, blockSize);
    const auto latency = switched.getLatencySamples();
    ASSERT_GT (latency, 0);

    const auto input = makeSignal (2, length);
    auto output = input, wet = input;
    // head and tail are views into output, split at the switch, so processing them fills output in
    // place.
    juce::AudioBuffer<float> head (output.getArrayOfWritePointers(), 2, 0, stretch);
    juce::AudioBuffer<float> tail (output.getArrayOfWritePointers(), 2, stretch, length - stretch);
    process (switched, head, blockSize);
    setParam (switched, ParamIDs::bypass, 1.0f);
    process (switched, tail, blockSize);
    process (wetOnly, wet, blockSize);

    const auto step = ProcessorProbe { switched }.bypassRampStep();

    for (int ch = 0; ch < 2; ++ch)
    {
        auto mix = 1.0;

        for (int i = stretch; i < length; ++i)
        {
            // The fade's first samples come from what the delay line held at the switch; once
            // it is over, the output is the input delayed by the latency, bit for bit.
            mix += juce::jlimit (-step, step, 0.0 - mix);
            const auto dry = input.getSample (ch, i - latency);
            // While mix is above 0, the expected value is the crossfade computed in double, as the
            // processor does it. With steps of 1/441 the fade ends after 441 samples, well inside
            // the 1000 that follow the switch.
            const auto expected = mix > 0.0 ? (float) ((1.0 - mix) * (double) dry + mix * (double) wet.getSample (ch, i)) : dry;
            ASSERT_EQ (output.getSample (ch, i), expected) << "channel " << ch << ", sample " << i << ", mix " << mix;
        }

        // After the 1000 samples the mix has settled at 0.
        EXPECT_EQ (mix, 0.0);
    }
}

TEST (SignalChain, BypassRampTakes441SamplesAndReversesMidway)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (44100.0, 100);
    const ProcessorProbe probe { processor };
    EXPECT_EQ (probe.bypassMix(), 1.0);

    auto buffer = makeSignal (2, 100);
    setParam (processor, ParamIDs::bypass, 1.0f);

    double expected = 1.0;
    for (int block = 0; block < 2; ++block)
    {
        process (processor, buffer, 100);
        // Mirrors the processor's ramp: each sample moves the mix towards 0 by at most one step,
        // so 200 samples leave 1 − 200/441.
        for (int i = 0; i < 100; ++i)
            expected += juce::jlimit (-probe.bypassRampStep(), probe.bypassRampStep(), 0.0 - expected);
        EXPECT_EQ (probe.bypassMix(), expected);
    }
    EXPECT_NEAR (probe.bypassMix(), 1.0 - 200.0 / 441.0, 1e-12);

    // Back on mid-ramp: it turns round from where it is, without a jump.
    setParam (processor, ParamIDs::bypass, 0.0f);
    // Switched back on, it climbs 100 steps from 1 − 200/441 to 1 − 100/441.
    process (processor, buffer, 100);
    EXPECT_NEAR (probe.bypassMix(), 1.0 - 100.0 / 441.0, 1e-12);

    setParam (processor, ParamIDs::bypass, 1.0f);
    // The way down to 0 now takes 441 − 100 = 341 steps, and five blocks give 500 samples.
    for (int block = 0; block < 5; ++block)
        process (processor, buffer, 100);
    EXPECT_EQ (probe.bypassMix(), 0.0);
}

TEST (SignalChain, GlidesReachTheirTargetsInTime)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (44100.0, 441);
    const ProcessorProbe probe { processor };
    auto buffer = makeSignal (2, 441);

    // From the constructor's targets (mode I, level 0.5) towards mode II, level 10.
    setParam (processor, ParamIDs::mode, 1.0f);
    setParam (processor, ParamIDs::level, 10.0f);
    process (processor, buffer, 441);
    EXPECT_NEAR (probe.channels()[0].modeBlend, 0.5, 1e-9); // half of 0.02 s

    process (processor, buffer, 441);
    process (processor, buffer, 441);
    EXPECT_EQ (probe.channels()[0].modeBlend, 1.0); // 0.02 s = 882 device samples
    // Level 10's target of 1 is reached in the same 1323 samples.
    EXPECT_EQ (probe.channels()[0].levelGain, 1.0);

    // Dist 10 -> 0 rises linearly within 0.02 s; 0 -> 10 falls geometrically (~0.11 s).
    setParam (processor, ParamIDs::dist, 0.0f);
    for (int block = 0; block < 3; ++block)
        process (processor, buffer, 441);
    // 0.001 is dist 0's target, and it is reached exactly within three blocks.
    EXPECT_EQ (probe.channels()[0].distConductance, 0.001);

    setParam (processor, ParamIDs::dist, 10.0f);
    for (int block = 0; block < 10; ++block)
        process (processor, buffer, 441);
    // After ten blocks, 0.1 s, the geometric fall has not yet reached 1/251000.
    EXPECT_GT (probe.channels()[0].distConductance, probe.channels()[0].distConductanceTarget);
    for (int block = 0; block < 3; ++block)
        process (processor, buffer, 441);
    // After thirteen blocks, 0.13 s, the target is reached exactly.
    EXPECT_EQ (probe.channels()[0].distConductance, probe.channels()[0].distConductanceTarget);
}

TEST (SignalChain, OversizeBlockMatchesItsPieces)
{
    PellaxAudioProcessor whole, pieces;
    whole.prepareToPlay (48000.0, 64);
    pieces.prepareToPlay (48000.0, 64);
    setParam (whole, ParamIDs::dist, 8.0f);
    setParam (pieces, ParamIDs::dist, 8.0f);

    auto a = makeSignal (2, 1000, 48000.0);
    auto b = a;

    // Only the oversize block is counted: a 1000-sample block after preparing for 64 must not
    // allocate.
    ScopedAllocationCounter counter;
    process (whole, a, 1000);
    EXPECT_EQ (counter.count(), 0u);
    process (pieces, b, 64);

    // The output must not depend on how the host slices the input, even beyond the prepared size.
    EXPECT_TRUE (sameBits (a, b));
}

TEST (SignalChain, NonFiniteInputIsTakenAsSilence)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (44100.0, 64);

    auto buffer = makeSignal (2, 64);
    buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 5, std::numeric_limits<float>::infinity());
    buffer.setSample (1, 6, -std::numeric_limits<float>::infinity());
    process (processor, buffer, 64);

    // Twenty later clean blocks must stay finite and still sound on both channels at the end, so
    // the bad samples neither spread through the state nor muted it.
    for (int block = 0; block < 20; ++block)
    {
        auto next = makeSignal (2, 64);
        process (processor, next, 64);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (next.getSample (ch, i)));

        if (block == 19)
        {
            EXPECT_GT (next.getMagnitude (0, 0, 64), 0.0f);
            EXPECT_GT (next.getMagnitude (1, 0, 64), 0.0f);
        }
    }
}

// The register whose flush-to-zero bits a block sets and must put back: MXCSR on x86, FPCR on
// 64-bit ARM. Elsewhere the framework leaves the floating-point mode alone.
std::uint64_t floatingPointControl()
{
#if defined(__SSE__)
    // MXCSR holds the SSE rounding, flush-to-zero and denormals-are-zero bits.
    return _mm_getcsr();
#elif defined(__aarch64__)
    std::uint64_t fpcr;
    asm volatile ("mrs %0, fpcr" : "=r"(fpcr));
    return fpcr;
#else
    // No register is read here, so the comparison always holds on such platforms.
    return 0;
#endif
}

TEST (SignalChain, RestoresTheFloatingPointMode)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (44100.0, 32);
    auto buffer = makeSignal (2, 32);

    const auto before = floatingPointControl();
    process (processor, buffer, 32);
    // Whatever the block sets inside, the register must come back exactly as it was.
    EXPECT_EQ (floatingPointControl(), before);
}

// Every value a channel record carries from one sample to the next.
std::vector<double> carriedState (const CircuitChannel& c)
{
    std::vector<double> state;

    // Sections with a single state contribute s1; each biquad contributes s1 and s2.
    for (const auto* section : { &c.inputHighPass1, &c.inputHighPass2, &c.shelf, &c.highPass3, &c.dcBlocker })
        state.push_back (section->s1);

    for (const auto* section : { &c.biquadA, &c.biquadC, &c.biquadB, &c.toneBiquad, &c.biquadM, &c.biquadP })
        state.insert (state.end(), { section->s1, section->s2 });

    // Then the solver's capacitor voltages and currents, its diode variable and its op-amp state.
    const auto& s = c.solver;
    state.insert (state.end(), { s.cap1Voltage, s.cap1Current, s.cap2Voltage, s.cap2Current, s.cap3Voltage,
                                 s.cap3Current, s.lastDiodeT, s.opAmpState });
    return state;
}

// After a loud burst the oversampled filters decay towards zero in silence; without flushing
// they reach the subnormal range within seconds and stay there, each sample then costing many
// times its normal price.
TEST (SignalChain, SilenceAfterALoudBurstLeavesNoSubnormalState)
{
    constexpr int blockSize = 512;
    PellaxAudioProcessor processor;
    processor.prepareToPlay (44100.0, blockSize);
    setParam (processor, ParamIDs::dist, 10.0f);
    const ProcessorProbe probe { processor };

    // Twenty blocks at full gain, with peaks up to 1.5, at dist 10.
    auto burst = makeSignal (2, blockSize * 20, 44100.0, 1.0f);
    process (processor, burst, blockSize);

    // Ten seconds of silence, looked at after every block (unflushed, the first subnormal
    // shows after about six).
    juce::AudioBuffer<float> silence (2, blockSize);

    // 860 blocks of 512 samples at 44100 Hz is about 9.98 s.
    for (int block = 0; block < 860; ++block)
    {
        silence.clear();
        process (processor, silence, blockSize);

        for (size_t ch = 0; ch < 2; ++ch)
            for (const auto value : carriedState (probe.channels()[ch]))
                ASSERT_NE (std::fpclassify (value), FP_SUBNORMAL) << value << " in channel " << ch << " after block " << block;
    }
}

TEST (SignalChain, NoAllocationOnceABlockSizeWasSeen)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto buffer = makeSignal (2, 512, 48000.0);
    juce::MidiBuffer midi;
    juce::Random random (7);

    // One full 512-sample block runs before counting starts, and no counted block is longer than
    // it.
    processor.processBlock (buffer, midi);

    std::size_t allocations = 0;
    for (int block = 0; block < 3000; ++block)
    {
        // Controls and bypass move between blocks, as the message thread would move them.
        if (block % 7 == 0)
            setParam (processor, ParamIDs::dist, random.nextFloat() * 10.0f);
        if (block % 11 == 0)
            setParam (processor, ParamIDs::tone, random.nextFloat() * 10.0f);
        if (block % 13 == 0)
            setParam (processor, ParamIDs::mode, (float) random.nextInt (2));
        if (block % 17 == 0)
            setParam (processor, ParamIDs::bypass, (float) random.nextInt (2));

        // nextInt(512) gives 0 to 511, so the lengths run from 1 to 512.
        const auto length = 1 + random.nextInt (512);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, length);

        // The counter wraps processBlock alone, so the parameter changes made just before it are
        // not counted.
        ScopedAllocationCounter counter;
        processor.processBlock (view, midi);
        allocations += counter.count();
    }

    EXPECT_EQ (allocations, 0u);
}

} // namespace
} // namespace pellax
