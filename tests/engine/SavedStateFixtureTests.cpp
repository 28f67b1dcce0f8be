// A state saved on one system must restore to the same values, and save again to the same
// bytes, on every other. The stored states were saved once; each build must write the same bytes
// for the same settings, and restore each stored state exactly. To store them anew on purpose,
// run with BRINDLEX_WRITE_STATES=1.
#include "tests/engine/SavedStateHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellax
{
namespace
{

constexpr int numStates = 100;

juce::File statesFile()
{
    return juce::File (__FILE__).getSiblingFile ("fixtures").getChildFile ("saved-states.bin");
}

// Settings from a fixed seed, each parameter's ends among them, and each window size.
ParameterValues applySettings (PellaxAudioProcessor& processor, int index, juce::Random& random)
{
    ParameterValues settings {};
    size_t i = 0;

    for (auto* parameter : processor.getParameters())
    {
        parameter->setValueNotifyingHost (index < 2 ? (float) index : random.nextFloat());
        settings[i++] = dynamic_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue());
    }

    const int sizes[] { 50, 75, 100 };
    processor.apvts.state.setProperty (PellaxAudioProcessor::uiSizePercentId, sizes[index % 3], nullptr);
    return settings;
}

std::vector<juce::MemoryBlock> storedStates()
{
    std::vector<juce::MemoryBlock> states;
    juce::FileInputStream in (statesFile());

    while (in.openedOk() && ! in.isExhausted())
    {
        juce::MemoryBlock block;
        in.readIntoMemoryBlock (block, in.readInt());
        states.push_back (block);
    }

    return states;
}

TEST (SavedStateFixture, EverySystemWritesAndRestoresTheStoredStates)
{
    juce::Random random (2024);
    std::vector<juce::MemoryBlock> written;
    std::vector<ParameterValues> settings;

    for (int index = 0; index < numStates; ++index)
    {
        PellaxAudioProcessor processor;
        settings.push_back (applySettings (processor, index, random));
        written.push_back (saveState (processor));
    }

    if (juce::SystemStats::getEnvironmentVariable ("BRINDLEX_WRITE_STATES", {}).isNotEmpty())
    {
        statesFile().deleteFile();
        juce::FileOutputStream out (statesFile());

        for (const auto& block : written)
        {
            out.writeInt ((int) block.getSize());
            out.write (block.getData(), block.getSize());
        }
    }

    const auto stored = storedStates();
    ASSERT_EQ (stored.size(), (size_t) numStates);

    for (size_t index = 0; index < stored.size(); ++index)
    {
        EXPECT_EQ (written[index], stored[index]) << "state " << index << " saved differently";

        PellaxAudioProcessor restored;
        restoreState (restored, stored[index]);
        EXPECT_EQ (values (restored), settings[index]) << "state " << index;
        EXPECT_EQ (saveState (restored), stored[index]) << "state " << index << " saved again differently";
    }
}

} // namespace
} // namespace pellax
