// The editor opened, used and closed while the audio thread runs, as a host does it.
#include "tests/editor/EditorTestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace pellax
{
namespace
{

TEST (EditorWhileProcessing, OpensTwiceAndDrivesTheParametersWhileAudioRuns)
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

        for (int n = 0; running.load(); ++n)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, 0.3f * std::sin ((float) (n * 256 + i) * 0.05f));

            processor.processBlock (buffer, midi);
            finite = finite.load() && std::isfinite (buffer.getSample (0, 100));
            ++blocks;
        }
    });

    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        const EditorProbe probe { *dynamic_cast<PellaxAudioProcessorEditor*> (editor.get()) };

        probe.distKnob().setValue (9.0, juce::sendNotificationSync);
        probe.modeKnob().setValue (1.0, juce::sendNotificationSync);
        letMessagesRun (60);

        juce::Image picture (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (picture);
        editor->paintEntireComponent (g, true);
        EXPECT_TRUE (probe.ledOn());
    }

    const auto seen = blocks.load();
    while (blocks.load() < seen + 10)
        std::this_thread::yield();

    running = false;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_EQ (processor.apvts.getRawParameterValue (ParamIDs::dist)->load(), 9.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue (ParamIDs::mode)->load(), 1.0f);
}

} // namespace
} // namespace pellax
