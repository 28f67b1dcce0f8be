#pragma once

#include "editor/PellaxAudioProcessorEditor.h"
#include "engine/PellaxAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace pellax
{

// Reaches the editor's private lamp, timer, picture and controls for the tests.
struct EditorProbe
{
    PellaxAudioProcessorEditor& editor;

    bool ledOn() const { return editor.ledOn; }
    void tick() const { editor.timerCallback(); }
    bool isTimerRunning() const { return editor.isTimerRunning(); }
    int timerInterval() const { return editor.getTimerInterval(); }
    void dropBackgroundImage() const { editor.backgroundImage = {}; }

    juce::ComboBox& presetBox() const { return editor.presetBox; }
    juce::ComboBox& sizeBox() const { return editor.sizeBox; }
    juce::TextButton& saveButton() const { return editor.saveButton; }
    juce::TextButton& deleteButton() const { return editor.deleteButton; }
    juce::Slider& levelKnob() const { return editor.levelKnob; }
    juce::Slider& toneKnob() const { return editor.toneKnob; }
    juce::Slider& distKnob() const { return editor.distKnob; }
    juce::Slider& modeKnob() const { return editor.modeKnob; }
};

} // namespace pellax

// The framework's own step of its message loop. MessageManager::runDispatchLoopUntil, built on
// it, exists only when modal loops are permitted, which this build does not do. No header
// declares the step, and JUCE 8 moved it into juce::detail.
#if JUCE_MAJOR_VERSION >= 8
namespace juce::detail { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
namespace pellax { namespace messageLoop = juce::detail; }
#else
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
namespace pellax { namespace messageLoop = juce; }
#endif

namespace pellax
{

// Runs every queued message (combo-box and button notifications, modal results, and what they
// queue in turn) until none is left. Timers are not waited for: use runMessagesUntil for them.
inline void letMessagesRun()
{
    while (messageLoop::dispatchNextMessageOnSystemQueue (true)) {}
}

// Runs messages as they come until the condition holds, such as a timer having ticked. The
// time limit only keeps a broken test from hanging; false when it ran out.
inline bool runMessagesUntil (const std::function<bool()>& condition, double timeLimitMs = 10000.0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeLimitMs;

    for (;;)
    {
        letMessagesRun();

        if (condition())
            return true;

        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;

        juce::Thread::sleep (1);
    }
}

// Runs messages until a timer started now with the given interval has ticked once. A timer of
// that interval started earlier and still running has ticked by then too, so after this a
// timer that outlived its owner would have reached it.
inline bool runMessagesForOneTimerTick (int intervalMs)
{
    struct Tick : juce::Timer
    {
        bool ticked = false;
        void timerCallback() override { ticked = true; stopTimer(); }
    } tick;

    tick.startTimer (intervalMs);
    return runMessagesUntil ([&tick] { return tick.ticked; });
}

// A key press handled by the component itself, as when it has the keyboard focus.
inline void pressKey (juce::Component& component, int keyCode)
{
    component.keyPressed (juce::KeyPress (keyCode));
}

// A press of the given mouse buttons at a point of the component, as mouseDown receives it.
inline juce::MouseEvent pressAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

// The popup menu on top of the modal stack, with its items as a screen reader sees them.
struct OpenMenu
{
    juce::Component* window = juce::Component::getCurrentlyModalComponent();

    std::vector<juce::AccessibilityHandler*> items() const
    {
        std::vector<juce::AccessibilityHandler*> result;

        if (window != nullptr)
            for (auto* child : window->getChildren())
                if (auto* handler = child->getAccessibilityHandler())
                    if (handler->getRole() == juce::AccessibilityRole::menuItem)
                        result.push_back (handler);

        return result;
    }

    juce::StringArray texts() const
    {
        juce::StringArray result;

        for (auto* item : items())
            result.add (item->getTitle());

        return result;
    }

    juce::StringArray ticked() const
    {
        juce::StringArray result;

        for (auto* item : items())
            if (item->getCurrentState().isChecked())
                result.add (item->getTitle());

        return result;
    }

    // The menu closes at once; its result reaches the handler with the next messages.
    void choose (const juce::String& text) const
    {
        for (auto* item : items())
            if (item->getTitle() == text)
                item->getActions().invoke (juce::AccessibilityActionType::press);
    }

    void dismissWithEscape() const { pressKey (*window, juce::KeyPress::escapeKey); }
};

// A processor and, once opened, its editor; anything left modal is closed afterwards.
class EditorTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        editor.reset();
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        letMessagesRun();
    }

    PellaxAudioProcessorEditor& openEditor()
    {
        editor = std::make_unique<PellaxAudioProcessorEditor> (processor);
        return *editor;
    }

    EditorProbe probe() { return { *editor }; }

    // A right-button press on the editor's surface, which opens the size menu.
    OpenMenu rightClick()
    {
        editor->mouseDown (pressAt (*editor, { 10.0f, 40.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
        return {};
    }

    juce::ValueTree state() { return processor.apvts.state; }
    juce::var storedSize() { return state().getProperty ("uiSizePercent"); }

    // "uiSizePercent" as the int the editor writes, or -1 when it holds anything else.
    int storedIntSize() { return storedSize().isInt() ? (int) storedSize() : -1; }

    float parameterValue (const char* id) { return processor.apvts.getParameter (id)->getValue(); }

    void setParameter (const char* id, float normalisedValue)
    {
        processor.apvts.getParameter (id)->setValueNotifyingHost (normalisedValue);
    }

    PellaxAudioProcessor processor;
    std::unique_ptr<PellaxAudioProcessorEditor> editor;
};

} // namespace pellax
