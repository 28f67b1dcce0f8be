/*
 * Pins down the editor's geometry and its mouse behaviour. A parameterised case for each size
 * percentage writes uiSizePercent into the state before opening the editor, then compares the
 * editor's size and each control's bounds in exact pixels. Further cases check the footswitch
 * pad's edges, what each mouse button does on it, and how the bypass lamp follows the parameter on
 * timer ticks. Repaints are counted through a cached image that paints nothing.
 */
#include "tests/editor/EditorTestSupport.h"

namespace pellax
{
namespace
{

using Bounds = juce::Rectangle<int>;

// The expected result for one size: the editor's width and height and each control's bounds in
// editor coordinates.
struct LayoutCase
{
    int percent;
    int width, height;
    Bounds presetBox, saveButton, deleteButton, sizeBox, levelKnob, toneKnob, distKnob, modeKnob;
};

class EditorLayout : public EditorTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P (EditorLayout, PlacesTheBarAndTheKnobsExactly)
{
    const auto& c = GetParam();
    // Set before openEditor so the editor is built at this size.
    state().setProperty ("uiSizePercent", c.percent, nullptr);
    openEditor();
    const auto p = probe();

    EXPECT_EQ (editor->getWidth(), c.width);
    EXPECT_EQ (editor->getHeight(), c.height);
    EXPECT_EQ (p.presetBox().getBounds(), c.presetBox);
    EXPECT_EQ (p.saveButton().getBounds(), c.saveButton);
    EXPECT_EQ (p.deleteButton().getBounds(), c.deleteButton);
    EXPECT_EQ (p.sizeBox().getBounds(), c.sizeBox);
    EXPECT_EQ (p.levelKnob().getBounds(), c.levelKnob);
    EXPECT_EQ (p.toneKnob().getBounds(), c.toneKnob);
    EXPECT_EQ (p.distKnob().getBounds(), c.distKnob);
    EXPECT_EQ (p.modeKnob().getBounds(), c.modeKnob);
}

// Each knob edge is rounded on its own, halves to even: 64.5 gives 64 and 65.5 gives 66.
INSTANTIATE_TEST_SUITE_P (Sizes, EditorLayout, ::testing::Values (
    LayoutCase { 50, 260, 486, { 3, 3, 98, 22 }, { 105, 3, 46, 22 }, { 153, 3, 38, 22 }, { 195, 3, 62, 22 },
                 { 27, 77, 37, 37 }, { 83, 77, 37, 37 }, { 140, 76, 37, 37 }, { 195, 77, 37, 37 } },
    LayoutCase { 75, 390, 715, { 3, 3, 228, 22 }, { 235, 3, 46, 22 }, { 283, 3, 38, 22 }, { 325, 3, 62, 22 },
                 { 41, 102, 55, 55 }, { 125, 101, 55, 55 }, { 210, 100, 55, 55 }, { 293, 102, 55, 55 } },
    LayoutCase { 100, 520, 943, { 3, 3, 358, 22 }, { 365, 3, 46, 22 }, { 413, 3, 38, 22 }, { 455, 3, 62, 22 },
                 { 55, 126, 73, 73 }, { 166, 125, 73, 73 }, { 280, 124, 73, 73 }, { 391, 126, 73, 73 } }));

// Button states used to build the synthetic presses.
const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys middleButton { juce::ModifierKeys::middleButtonModifier };
const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

// A press position in editor coordinates at a given size, and whether it should land on the pad.
// Each edge is tested with a point exactly on it and one just beyond: at 100 %, x = 52.8125 is
// inside and 52.81 is outside.
struct EdgeCase
{
    int percent;
    float x, y;
    bool inside;
};

class FootswitchEdge : public EditorTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P (FootswitchEdge, FlipsBypassOnlyInsideThePad)
{
    const auto& c = GetParam();
    state().setProperty ("uiSizePercent", c.percent, nullptr);
    openEditor();

    // The press goes straight to the editor's mouseDown, with no window on screen; bypass starts
    // at 0, so only a press on the pad raises it to 1.
    editor->mouseDown (pressAt (*editor, { c.x, c.y }, leftButton));

    EXPECT_EQ (parameterValue (ParamIDs::bypass), c.inside ? 1.0f : 0.0f);
}

// The left and top edges belong to the pad, the right and bottom edges do not.
INSTANTIATE_TEST_SUITE_P (Edges, FootswitchEdge, ::testing::Values (
    EdgeCase { 100, 52.8125f, 700.0f, true },
    EdgeCase { 100, 52.81f, 700.0f, false },
    EdgeCase { 100, 467.18f, 700.0f, true },
    EdgeCase { 100, 467.1875f, 700.0f, false },
    EdgeCase { 100, 260.0f, 588.625f, true },
    EdgeCase { 100, 260.0f, 588.62f, false },
    EdgeCase { 100, 260.0f, 868.93f, true },
    EdgeCase { 100, 260.0f, 868.9375f, false },
    EdgeCase { 75, 39.609375f, 550.0f, true },
    EdgeCase { 75, 39.6f, 550.0f, false },
    EdgeCase { 75, 350.39f, 550.0f, true },
    EdgeCase { 75, 350.390625f, 550.0f, false },
    EdgeCase { 75, 195.0f, 448.46875f, true },
    EdgeCase { 75, 195.0f, 448.46f, false },
    EdgeCase { 75, 195.0f, 658.7f, true },
    EdgeCase { 75, 195.0f, 658.703125f, false }));

class Footswitch : public EditorTest {};

TEST_F (Footswitch, LeftAndMiddlePressesToggleBypassBackAndForth)
{
    openEditor();
    // This point lies inside the pad bounds that the 75 % edge cases mark out.
    const juce::Point<float> padCentre { 195.0f, 550.0f };

    // Shift held with the left button must still toggle, and each pair of presses returns bypass
    // to 0, so every button starts from the same state.
    for (auto mods : { leftButton, middleButton, leftButton.withFlags (juce::ModifierKeys::shiftModifier) })
    {
        editor->mouseDown (pressAt (*editor, padCentre, mods));
        EXPECT_EQ (parameterValue (ParamIDs::bypass), 1.0f);
        editor->mouseDown (pressAt (*editor, padCentre, mods));
        EXPECT_EQ (parameterValue (ParamIDs::bypass), 0.0f);
    }
}

TEST_F (Footswitch, ARightPressOpensTheSizeMenuInsteadOfFlippingBypass)
{
    openEditor();

    editor->mouseDown (pressAt (*editor, { 195.0f, 550.0f }, rightButton));

    EXPECT_EQ (parameterValue (ParamIDs::bypass), 0.0f);
    // The size menu lists the three sizes that the layout cases cover.
    EXPECT_EQ (OpenMenu().texts(), juce::StringArray ({ "50 %", "75 %", "100 %" }));
}

TEST_F (Footswitch, APressOutsideThePadOpensNoMenu)
{
    openEditor();

    editor->mouseDown (pressAt (*editor, { 10.0f, 40.0f }, leftButton));

    EXPECT_EQ (parameterValue (ParamIDs::bypass), 0.0f);
    // No modal component means the stray press opened no menu.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

// Counts the editor's whole-area repaints without painting anything.
struct RepaintCounter : public juce::CachedComponentImage
{
    explicit RepaintCounter (int& countToUse) : count (countToUse) {}

    void paint (juce::Graphics&) override {}
    // Only whole-area invalidations are counted; partial ones are ignored.
    bool invalidateAll() override { ++count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override { return false; }
    void releaseResources() override {}

    // The editor owns this object once it is installed, while the count it refers to lives in the
    // test.
    int& count;
};

class Lamp : public EditorTest
{
protected:
    int repaints = 0;

    void openCountingRepaints()
    {
        openEditor();
        // Made visible first, since JUCE does not invalidate a hidden component on repaint and
        // nothing would be counted.
        editor->setVisible (true);
        editor->setCachedComponentImage (new RepaintCounter (repaints));
        repaints = 0; // installing the counter repaints once
    }
};

// The lamp starts dark with a 50 ms timer, lights on the first tick with one repaint, and a second
// tick with nothing changed repaints nothing.
TEST_F (Lamp, IsDarkUntilTheFirstTickThenLitWithOneRepaint)
{
    openCountingRepaints();
    EXPECT_FALSE (probe().ledOn());
    EXPECT_TRUE (probe().isTimerRunning());
    EXPECT_EQ (probe().timerInterval(), 50);

    probe().tick();
    EXPECT_TRUE (probe().ledOn());
    EXPECT_EQ (repaints, 1);

    probe().tick();
    EXPECT_EQ (repaints, 1);
}

TEST_F (Lamp, AFirstTickWithBypassOnRepaintsNothing)
{
    // With bypass already on, the lamp should stay dark, so the first tick changes nothing and
    // triggers no repaint.
    setParameter (ParamIDs::bypass, 1.0f);
    openCountingRepaints();

    probe().tick();

    EXPECT_FALSE (probe().ledOn());
    EXPECT_EQ (repaints, 0);
}

TEST_F (Lamp, FollowsABypassChangeMadeElsewhereAtTheNextTickNotAtThePress)
{
    openCountingRepaints();
    probe().tick();

    // The press sets bypass to 1 but neither changes the lamp nor repaints; the count of 1 comes
    // from the first tick.
    editor->mouseDown (pressAt (*editor, { 195.0f, 550.0f }, leftButton));
    EXPECT_TRUE (probe().ledOn());
    EXPECT_EQ (repaints, 1);

    probe().tick();
    EXPECT_FALSE (probe().ledOn());
    EXPECT_EQ (repaints, 2);

    // A change made outside the editor, as a host would make it, is likewise picked up only at the
    // next tick.
    setParameter (ParamIDs::bypass, 0.0f);
    probe().tick();
    EXPECT_TRUE (probe().ledOn());
    EXPECT_EQ (repaints, 3);
}

} // namespace
} // namespace pellax
