/*
 * Tests the editor's size control: the "uiSizePercent" property in the state, the size combo box
 * and the right-click size menu. Opening the editor reads the property and writes a snapped int
 * back. A choice in the box or the menu resizes the editor, stores the percent and brings the
 * other control into line. A value restored while the editor is open is seen only by the menu
 * until a later choice or a new editor.
 */
#include "tests/editor/EditorTestSupport.h"

#include <limits>

namespace pellax
{
namespace
{

// The width of the text laid out in glyphs, as a label draws it.
float drawnWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // The last argument counts white-space glyphs, so the space in "100 %" adds to the measured
    // width.
    return glyphs.getBoundingBox (0, glyphs.getNumGlyphs(), true).getWidth();
}

class SizeControl : public EditorTest
{
protected:
    // A synchronous notification runs the box's onChange at once, as a user's choice would;
    // letMessagesRun then drains whatever the handler queued.
    void chooseInSizeBox (int id)
    {
        probe().sizeBox().setSelectedId (id, juce::sendNotificationSync);
        letMessagesRun();
    }

    // Bounds are in the parent's coordinates, so the position is checked along with the size.
    juce::Rectangle<int> bounds() const { return editor->getBounds(); }
};

// stored is a var so that a case can leave the property unset, or give an int or a string; percent
// is the value expected back, and selectedId is the box item, 1 to 3 for 50, 75 and 100.
struct SnapCase
{
    juce::var stored;
    int percent, width, height, selectedId;
};

class StoredSize : public SizeControl, public ::testing::WithParamInterface<SnapCase> {};

// Opening the editor applies the nearest of the three sizes and stores it back as an int.
TEST_P (StoredSize, OpensAtTheNearestSizeAndStoresIt)
{
    const auto& c = GetParam();

    // A void var leaves the property absent, which the first case shows opens at 75 %.
    if (! c.stored.isVoid())
        state().setProperty ("uiSizePercent", c.stored, nullptr);

    openEditor();

    EXPECT_EQ (editor->getWidth(), c.width);
    EXPECT_EQ (editor->getHeight(), c.height);
    EXPECT_EQ (probe().sizeBox().getSelectedId(), c.selectedId);
    EXPECT_EQ (storedIntSize(), c.percent);
}

// The cases pin the edges between sizes: 62 gives 50 but 63 gives 75, and 87 gives 75 but 88 gives
// 100. Values outside the range, down to the int limits, land on the nearest end; the string "100"
// counts as 100, while "loud" lands on 50, as 0 does.
INSTANTIATE_TEST_SUITE_P (Values, StoredSize, ::testing::Values (
    SnapCase { {}, 75, 390, 715, 2 },
    SnapCase { 0, 50, 260, 486, 1 },
    SnapCase { 60, 50, 260, 486, 1 },
    SnapCase { 62, 50, 260, 486, 1 },
    SnapCase { 63, 75, 390, 715, 2 },
    SnapCase { 87, 75, 390, 715, 2 },
    SnapCase { 88, 100, 520, 943, 3 },
    SnapCase { 100, 100, 520, 943, 3 },
    SnapCase { 1000, 100, 520, 943, 3 },
    SnapCase { -5, 50, 260, 486, 1 },
    SnapCase { std::numeric_limits<int>::min(), 50, 260, 486, 1 },
    SnapCase { std::numeric_limits<int>::max(), 100, 520, 943, 3 },
    SnapCase { "100", 100, 520, 943, 3 },
    SnapCase { "loud", 50, 260, 486, 1 }));

TEST_F (SizeControl, TheBoxOffersTheThreeSizes)
{
    openEditor();
    auto& box = probe().sizeBox();

    ASSERT_EQ (box.getNumItems(), 3);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (box.getItemId (i), i + 1);
        // Items follow sizePercentChoices in order, each shown as the number followed by " %".
        EXPECT_EQ (box.getItemText (i), juce::String (sizePercentChoices[i]) + " %");
    }
}

class SizeBoxText : public SizeControl, public ::testing::WithParamInterface<int> {};

// Each item's text fits the area that the box gives its label, so it is drawn whole and not
// cut to "1...". Put into a window, as the stand-alone app puts it, the box makes a new label.
TEST_P (SizeBoxText, FitsTheLabelAreaWhole)
{
    state().setProperty ("uiSizePercent", GetParam(), nullptr);
    openEditor();
    juce::Component window;
    window.addAndMakeVisible (*editor);

    auto& box = probe().sizeBox();
    // The label must be the box's only child, or the one checked here might not be the one drawn.
    ASSERT_EQ (box.getNumChildComponents(), 1);
    const auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);

    for (int i = 0; i < box.getNumItems(); ++i)
    {
        box.setSelectedItemIndex (i, juce::dontSendNotification);
        ASSERT_EQ (label->getText(), box.getItemText (i));

        // The text must fit inside the label's border, in width as drawn and in font height.
        const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
        EXPECT_LE (drawnWidth (label->getFont(), label->getText()), (float) area.getWidth()) << label->getText();
        EXPECT_LE (label->getFont().getHeight(), (float) area.getHeight()) << label->getText();
    }
}

INSTANTIATE_TEST_SUITE_P (EditorSizes, SizeBoxText, ::testing::Values (50, 75, 100));

TEST_F (SizeControl, ChoosingInTheBoxResizesOnceAndKeepsThePosition)
{
    openEditor();
    editor->setTopLeftPosition (13, 17);

    int changes = 0;
    auto& box = probe().sizeBox();
    // The old handler is copied into the lambda and still called, so the resize happens while each
    // call is counted.
    box.onChange = [&changes, handler = box.onChange] { ++changes; handler(); };

    chooseInSizeBox (3);

    EXPECT_EQ (changes, 1);
    // 100 % is 520 by 943, and the top-left corner stays where it was set.
    EXPECT_EQ (bounds(), juce::Rectangle<int> (13, 17, 520, 943));
    EXPECT_EQ (storedIntSize(), 100);
    EXPECT_EQ (box.getSelectedId(), 3);
}

TEST_F (SizeControl, ChoosingTheShownSizeChangesNothing)
{
    openEditor();
    editor->setTopLeftPosition (13, 17);
    const auto before = bounds();

    chooseInSizeBox (2);
    EXPECT_EQ (bounds(), before);

    // Choosing the shown size from the menu also leaves the bounds alone, and 75 stays stored.
    rightClick().choose ("75 %");
    letMessagesRun();
    EXPECT_EQ (bounds(), before);
    EXPECT_EQ (storedIntSize(), 75);
}

struct TickCase
{
    juce::var stored;
    const char* ticked; // null: none
};

class SizeMenuTick : public SizeControl, public ::testing::WithParamInterface<TickCase> {};

// The menu reads the stored size each time it opens, even one restored while the editor is open.
TEST_P (SizeMenuTick, TicksTheStoredSizeOnly)
{
    openEditor();
    // The property is set only after opening, so the tick can come only from a read made when the
    // menu opens.
    state().setProperty ("uiSizePercent", GetParam().stored, nullptr);

    const auto menu = rightClick();

    EXPECT_EQ (menu.texts(), juce::StringArray ({ "50 %", "75 %", "100 %" }));
    const auto* ticked = GetParam().ticked;
    EXPECT_EQ (menu.ticked(), ticked != nullptr ? juce::StringArray (ticked) : juce::StringArray());
}

// Unlike opening, the menu does not snap: 60 and 0 tick nothing.
INSTANTIATE_TEST_SUITE_P (Values, SizeMenuTick, ::testing::Values (
    TickCase { 50, "50 %" },
    TickCase { 75, "75 %" },
    TickCase { 100, "100 %" },
    TickCase { "100", "100 %" },
    TickCase { 60, nullptr },
    TickCase { 0, nullptr }));

// The box follows without notifying, so its handler does not resize a second time.
TEST_F (SizeControl, ChoosingInTheMenuResizesAndSelectsInTheBoxQuietly)
{
    openEditor();
    int boxChanges = 0;
    auto& box = probe().sizeBox();
    box.onChange = [&boxChanges, handler = box.onChange] { ++boxChanges; handler(); };

    rightClick().choose ("50 %");
    letMessagesRun();

    EXPECT_EQ (boxChanges, 0);
    EXPECT_EQ (bounds().getWidth(), 260);
    EXPECT_EQ (bounds().getHeight(), 486);
    EXPECT_EQ (probe().sizeBox().getSelectedId(), 1);
    EXPECT_EQ (storedIntSize(), 50);
    EXPECT_EQ (rightClick().ticked(), juce::StringArray ({ "50 %" }));
}

TEST_F (SizeControl, ADismissedMenuChangesNothing)
{
    openEditor();
    const auto before = bounds();

    const auto menu = rightClick();
    // The menu must really have opened, or dismissing it would prove nothing.
    ASSERT_NE (menu.window, nullptr);
    menu.dismissWithEscape();
    letMessagesRun();

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (bounds(), before);
    EXPECT_EQ (storedIntSize(), 75);
}

// A state restored while the editor is open changes only what the menu ticks.
TEST_F (SizeControl, ASizeRestoredWhileOpenWaitsForTheNextChoiceOrEditor)
{
    openEditor();
    state().setProperty ("uiSizePercent", "100", nullptr);
    letMessagesRun();

    // The editor stays at 75 %, 390 by 715, even though "100" is now stored.
    EXPECT_EQ (bounds().getWidth(), 390);
    EXPECT_EQ (bounds().getHeight(), 715);
    EXPECT_EQ (probe().sizeBox().getSelectedId(), 2);

    rightClick().choose ("75 %");
    letMessagesRun();
    EXPECT_EQ (bounds().getWidth(), 390);
    EXPECT_EQ (storedIntSize(), 75);

    // "100" is stored again, but the editor is still at 75 %, so choosing 100 % resizes it.
    state().setProperty ("uiSizePercent", "100", nullptr);
    rightClick().choose ("100 %");
    letMessagesRun();
    EXPECT_EQ (bounds().getWidth(), 520);
    EXPECT_EQ (bounds().getHeight(), 943);
}

} // namespace
} // namespace pellax
