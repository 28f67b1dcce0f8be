// One thread processes audio while this thread moves every parameter and saves and restores
// the state, as the editor and the shell do. Built once more with ThreadSanitizer by
// scripts/test, where any unsynchronised access between the two threads fails the run.
#include "engine/PellaxAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace pellax
{
namespace
{

TEST (ThreadSafety, AudioThreadAndMessageThreadShareOnlyParameters)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (1);

        while (running.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            processor.processBlock (buffer, midi);

            if (! std::isfinite (buffer.getSample (0, 255)))
                finite = false;

            ++blocks;
        }
    });

    juce::Random random (2);

    for (int step = 0; step < 400 || blocks.load() < 50; ++step)
    {
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (random.nextFloat());

        if (step % 50 == 0)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }

        std::this_thread::yield();
    }

    running = false;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_GE (blocks.load(), 50);
}

} // namespace
} // namespace pellax
