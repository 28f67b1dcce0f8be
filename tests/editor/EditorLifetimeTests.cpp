#include "editor/EmbeddedImages.h"
#include "tests/editor/EditorTestSupport.h"

namespace pellax
{
namespace
{

TEST (EditorLifetime, OpeningAndClosingTwentyTimesReusesTheKnobPictureAndStopsEachTimer)
{
    PellaxAudioProcessor processor;
    const juce::ImagePixelData* firstPicture = nullptr;
    int timerInterval = 0;

    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto* pedal = dynamic_cast<PellaxAudioProcessorEditor*> (editor.get());
        ASSERT_NE (pedal, nullptr);
        EXPECT_TRUE (EditorProbe { *pedal }.isTimerRunning());
        timerInterval = EditorProbe { *pedal }.timerInterval();

        if (i == 0)
            firstPicture = knobImage.getPixelData();

        EXPECT_EQ (knobImage.getPixelData(), firstPicture);

        // Closed as the app's window does it. Its timer is part of it: once it is gone, no
        // tick can reach it.
        juce::Component::SafePointer<juce::Component> closed (editor.get());
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        EXPECT_EQ (closed, nullptr);
        EXPECT_TRUE (knobImage.isValid());

        letMessagesRun();
    }

    // Long enough for any of the twenty timers to tick once more, had one survived its editor.
    EXPECT_TRUE (runMessagesForOneTimerTick (timerInterval));
}

class EditorClosedWhileAsking : public EditorTest {};

// The dialog outlives the editor; its answer then finds no editor and saves nothing.
TEST_F (EditorClosedWhileAsking, ALateSaveFromTheDialogDoesNothing)
{
    const auto folder = processor.presetManager.getPresetFolder();
    openEditor();
    EditorProbe { *editor }.saveButton().triggerClick();
    letMessagesRun();

    auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("Late");

    editor.reset();
    pressKey (*dialog, juce::KeyPress::returnKey);
    letMessagesRun();

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_FALSE (folder.getChildFile ("Late.wdlpreset").exists());
    EXPECT_EQ (processor.presetManager.currentPresetName, "");
}

// The editor closes its size menu as it goes, and a choice still on its way does nothing.
TEST_F (EditorClosedWhileAsking, TheSizeMenuClosesWithTheEditorAndALateChoiceDoesNothing)
{
    for (bool chooseFirst : { false, true })
    {
        SCOPED_TRACE (chooseFirst);
        state().setProperty ("uiSizePercent", 75, nullptr);
        openEditor();

        const auto menu = rightClick();
        ASSERT_NE (menu.window, nullptr);

        if (chooseFirst)
            menu.choose ("100 %");

        editor.reset();
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

        letMessagesRun();
        EXPECT_EQ (storedIntSize(), 75);
    }
}

} // namespace
} // namespace pellax
