// Guards the exact output of the whole chain: a fixed input and control schedule whose
// output was stored once. Any change to the arithmetic's order shows up here bit for bit.
// To store a new reference on purpose, run with BRINDLEX_WRITE_GOLDEN=1.
#include "tests/engine/GoldenSchedule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pellax
{
namespace
{

constexpr int numSamples = goldenScheduleLength;

juce::File goldenFile()
{
    return juce::File (__FILE__).getSiblingFile ("fixtures").getChildFile ("golden-chain.f32");
}

TEST (GoldenChain, OutputMatchesTheStoredReference)
{
    const auto output = renderGoldenSchedule();
    const auto bytes = sizeof (float) * (size_t) numSamples;

    if (juce::SystemStats::getEnvironmentVariable ("BRINDLEX_WRITE_GOLDEN", {}).isNotEmpty())
    {
        juce::FileOutputStream out (goldenFile());
        out.setPosition (0);
        out.truncate();
        out.write (output.getReadPointer (0), bytes);
        out.write (output.getReadPointer (1), bytes);
    }

    juce::MemoryBlock stored;
    ASSERT_TRUE (goldenFile().loadFileAsData (stored)) << goldenFile().getFullPathName();
    ASSERT_EQ (stored.getSize(), 2 * bytes);

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* expected = static_cast<const float*> (stored.getData()) + ch * numSamples;

        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (std::memcmp (output.getReadPointer (ch) + i, expected + i, sizeof (float)), 0)
                << "channel " << ch << " sample " << i << ": " << output.getSample (ch, i) << " vs " << expected[i];
    }
}

} // namespace
} // namespace pellax
