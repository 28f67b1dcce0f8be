#pragma once

#include "engine/PellaxAudioProcessor.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace pellax
{

// Plays the part of the audio device: a thread that feeds noise through processBlock, block
// after block, until the object goes. The processor must have been prepared for 256 samples.
class AudioThread
{
public:
    explicit AudioThread (PellaxAudioProcessor& processor)
        : thread ([this, &processor] { run (processor); })
    {
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    int blocksProcessed() const { return blocks.load(); }
    bool outputStayedFinite() const { return finite.load(); }

    void waitForBlocks (int count) const
    {
        for (const auto target = blocks.load() + count; blocks.load() < target;)
            std::this_thread::yield();
    }

private:
    void run (PellaxAudioProcessor& processor)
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
    }

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread thread;
};

} // namespace pellax
