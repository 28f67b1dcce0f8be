// One thread processes audio while this thread moves every parameter and saves and restores
// the state, as the editor and the shell do. Built once more with ThreadSanitizer by
// scripts/test, where any unsynchronised access between the two threads fails the run.
#include "tests/AudioThread.h"

#include <gtest/gtest.h>

namespace pellax
{
namespace
{

TEST (ThreadSafety, AudioThreadAndMessageThreadShareOnlyParameters)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    AudioThread audio (processor);
    juce::Random random (2);

    for (int step = 0; step < 400 || audio.blocksProcessed() < 50; ++step)
    {
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (random.nextFloat());

        if (step % 50 == 0)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }
    }

    audio.waitForBlocks (10);
    EXPECT_TRUE (audio.outputStayedFinite());
}

} // namespace
} // namespace pellax
