// The editor opened, used and closed while the audio thread runs, as a host does it.
#include "tests/AudioThread.h"
#include "tests/editor/EditorTestSupport.h"

namespace pellax
{
namespace
{

// Two editors in turn are created, driven and painted while a separate thread keeps processing;
// afterwards the raw parameters must hold the values set through the knobs.
TEST (EditorWhileProcessing, OpensTwiceAndDrivesTheParametersWhileAudioRuns)
{
    PellaxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    AudioThread audio (processor);

    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        const EditorProbe probe { *dynamic_cast<PellaxAudioProcessorEditor*> (editor.get()) };

        probe.distKnob().setValue (9.0, juce::sendNotificationSync);
        probe.modeKnob().setValue (1.0, juce::sendNotificationSync);
        // Waits on the message loop for the lamp to light; the result is checked only after
        // painting.
        runMessagesUntil ([&probe] { return probe.ledOn(); });

        juce::Image picture (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (picture);
        editor->paintEntireComponent (g, true);
        EXPECT_TRUE (probe.ledOn());
    }

    // Ten more blocks after both editors are gone show that processing carried on and its output
    // stayed finite.
    audio.waitForBlocks (10);
    EXPECT_TRUE (audio.outputStayedFinite());
    EXPECT_EQ (processor.apvts.getRawParameterValue (ParamIDs::dist)->load(), 9.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue (ParamIDs::mode)->load(), 1.0f);
}

} // namespace
} // namespace pellax
