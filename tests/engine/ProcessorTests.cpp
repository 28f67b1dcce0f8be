/*
 * Checks the processor's fixed surface without running any real audio: which bus layouts it
 * accepts, its state straight after construction, its fixed answers to host queries, and its
 * parameter list with ranges, defaults and texts. The layout suite runs once per table row. Every
 * other test builds its own processor, so no test depends on another. The last test processes a
 * block before any prepare and expects every channel to come out silent.
 */
#include "tests/engine/ProcessorProbe.h"

#include <gtest/gtest.h>

namespace pellax
{
namespace
{

using Set = juce::AudioChannelSet;

// The sets are made when the test runs: a set held in the static table would outlive the
// framework's leak detector and be reported as leaked.
using MakeSet = Set (*)();

// One row of the layout table: a label for failure messages, the functions that make the input and
// output sets, and whether the pair must be accepted.
struct LayoutCase
{
    const char* name;
    MakeSet input, output;
    bool accepted;
};

// Two discrete channels are as many as stereo, yet the table expects them refused, so channel
// count alone does not earn acceptance.
Set twoDiscreteChannels() { return Set::discreteChannels (2); }

class BusLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (BusLayouts, AcceptsOnlyMatchingMonoOrStereo)
{
    const auto& c = GetParam();
    PellaxAudioProcessor processor;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.input());
    layout.outputBuses.add (c.output());

    // The row name is streamed so a failure shows which layout went wrong.
    EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Processor, BusLayouts, ::testing::Values (
    LayoutCase { "stereo/stereo", Set::stereo, Set::stereo, true },
    LayoutCase { "mono/mono", Set::mono, Set::mono, true },
    LayoutCase { "mono in, stereo out", Set::mono, Set::stereo, false },
    LayoutCase { "stereo in, mono out", Set::stereo, Set::mono, false },
    LayoutCase { "disabled input", Set::disabled, Set::stereo, false },
    LayoutCase { "disabled output", Set::stereo, Set::disabled, false },
    LayoutCase { "two discrete channels", twoDiscreteChannels, twoDiscreteChannels, false },
    LayoutCase { "surround", Set::create5point1, Set::create5point1, false }));

// A default layout has no buses at all and must be refused too.
TEST (Processor, MissingBusesAreRefused)
{
    PellaxAudioProcessor processor;
    EXPECT_FALSE (processor.isBusesLayoutSupported ({}));
}

TEST (Processor, FreshInstanceHoldsItsInitialState)
{
    PellaxAudioProcessor processor;
    const ProcessorProbe probe { processor };

    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (probe.bypassMix(), 1.0);
    EXPECT_EQ (probe.bypassRampStep(), 1.0);
    // -1 lies outside every control's range (knobs 0 to 10, mode 0 or 1), so it cannot equal any
    // value the controls take.
    EXPECT_EQ (probe.lastControls(), (std::array<double, 4> { -1.0, -1.0, -1.0, -1.0 }));
    // Nothing is sized before prepareToPlay: no channels counted, no oversampler, empty dry
    // buffers, and therefore no latency.
    EXPECT_EQ (probe.channelCount(), 0);
    EXPECT_EQ (probe.oversamplingOrder(), 2);
    EXPECT_EQ (probe.oversampler(), nullptr);
    EXPECT_EQ (probe.dryBuffer().getNumChannels(), 0);
    EXPECT_EQ (probe.dryBuffer().getNumSamples(), 0);
    EXPECT_EQ (probe.dryDelayBuffer().getNumChannels(), 0);
    EXPECT_EQ (probe.dryDelayWritePos(), 0);
    EXPECT_EQ (probe.oversamplerLatency(), 0);
    EXPECT_TRUE (processor.presetManager.currentPresetName.isEmpty());
    // The preset manager holds a back-reference to the processor that owns it.
    EXPECT_EQ (&processor.presetManager.processorRef, &processor);

    // The default buses are one stereo input and one stereo output.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, FixedAnswers)
{
    PellaxAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Brindlex");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Only one program exists: any index, including negative or out-of-range ones, gets the same
    // name.
    for (auto index : { 0, 1, -1, 57 })
        EXPECT_EQ (processor.getProgramName (index), "Default");

    // Selecting or renaming programs changes nothing.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Other");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (Processor, ParameterListInLayoutOrder)
{
    PellaxAudioProcessor processor;
    const auto& params = processor.getParameters();
    // The parameters are checked by index, so reordering them in the layout fails this test.
    ASSERT_EQ (params.size(), 5);

    const char* ids[] = { "dist", "tone", "level", "mode", "bypass" };
    const char* names[] = { "Dist", "Tone", "Level", "Mode", "Bypass" };

    for (int i = 0; i < 5; ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), ids[i]);
        // Asking for up to 100 characters compares the full name, not a shortened form.
        EXPECT_EQ (ranged->getName (100), names[i]);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
        EXPECT_TRUE (ranged->getLabel().isEmpty());
    }

    // The last parameter, a bool, is the one the host is given as bypass; mode is a choice
    // parameter.
    EXPECT_EQ (processor.getBypassParameter(), params[4]);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (params[4]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (params[3]), nullptr);
}

TEST (Processor, KnobParametersShareOneRangeAndDefault)
{
    PellaxAudioProcessor processor;

    // The three knobs share the range 0 to 10 in steps of 0.01 with no skew, and each defaults to
    // 5.
    for (auto* id : { ParamIDs::dist, ParamIDs::tone, ParamIDs::level })
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (processor.apvts.getParameter (id));
        ASSERT_NE (p, nullptr) << id;
        juce::RangedAudioParameter* ranged = p;
        EXPECT_EQ (p->range.start, 0.0f);
        EXPECT_EQ (p->range.end, 10.0f);
        EXPECT_EQ (p->range.interval, 0.01f);
        EXPECT_EQ (p->range.skew, 1.0f);
        EXPECT_EQ (p->get(), 5.0f);
        EXPECT_EQ (p->getCurrentValueAsText(), "5.00");
        // Text shows two decimals, so 3.456 reads as 3.46.
        EXPECT_EQ (ranged->getText (p->convertTo0to1 (3.456f), 0), "3.46");
        // Parsing text gives the normalised value of the same number, 7.25 here.
        EXPECT_EQ (ranged->getValueForText ("7.25"), p->convertTo0to1 (7.25f));
        // The raw store holds the real value 5, not the normalised 0.5.
        EXPECT_EQ (processor.apvts.getRawParameterValue (id)->load(), 5.0f);
    }
}

TEST (Processor, ModeAndBypassTexts)
{
    PellaxAudioProcessor processor;
    auto* mode = processor.apvts.getParameter (ParamIDs::mode);
    auto* bypass = processor.apvts.getParameter (ParamIDs::bypass);

    // Mode defaults to its first choice, "I", whose raw value is 0; normalised 1 reads "II".
    EXPECT_EQ (mode->getCurrentValueAsText(), "I");
    EXPECT_EQ (mode->getText (1.0f, 0), "II");
    EXPECT_EQ (mode->getValueForText ("II"), 1.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue (ParamIDs::mode)->load(), 0.0f);

    EXPECT_EQ (bypass->getValue(), 0.0f);
    EXPECT_EQ (bypass->getDefaultValue(), 0.0f);
    EXPECT_EQ (bypass->getText (1.0f, 0), "On");
    EXPECT_EQ (bypass->getText (0.0f, 0), "Off");
}

TEST (Processor, FactoryMakesAFreshProcessor)
{
    // The caller owns what the factory returns, so it is held in a unique_ptr.
    std::unique_ptr<juce::AudioProcessor> made (createPluginFilter());
    ASSERT_NE (dynamic_cast<PellaxAudioProcessor*> (made.get()), nullptr);
    EXPECT_EQ (made->getParameters().size(), 5);
}

// Three channels and no prepare: every channel must come out zeroed, including the one beyond the
// two buses, instead of passing the 0.5 input through.
TEST (Processor, SilentBeforeFirstPrepare)
{
    PellaxAudioProcessor processor;
    juce::AudioBuffer<float> buffer (3, 64);

    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 0.5f);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ (buffer.getMagnitude (ch, 0, 64), 0.0f) << ch;
}

} // namespace
} // namespace pellax
