#include "tests/editor/EditorTestSupport.h"

namespace pellax
{
namespace
{

// Presets written straight into the (emptied) preset folder, so only the editor's own
// handlers decide what is loaded, saved, listed and selected.
class PresetControls : public EditorTest
{
protected:
    void SetUp() override
    {
        folder = processor.presetManager.getPresetFolder();
        folder.deleteRecursively();
        folder.createDirectory();
    }

    void writePreset (const juce::String& name, float dist)
    {
        folder.getChildFile (name + ".wdlpreset")
            .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BRINDLEX_PRESET dist=\""
                              + juce::String (dist) + "\" tone=\"5.0\" level=\"5.0\" mode=\"0.0\"/>\n");
    }

    void writeBrokenPreset (const juce::String& name)
    {
        folder.getChildFile (name + ".wdlpreset").replaceWithText ("not a preset");
    }

    bool presetFileExists (const juce::String& name) { return folder.getChildFile (name + ".wdlpreset").existsAsFile(); }

    float dist() { return processor.apvts.getRawParameterValue (ParamIDs::dist)->load(); }
    void setDist (float value) { setParameter (ParamIDs::dist, processor.apvts.getParameter (ParamIDs::dist)->convertTo0to1 (value)); }

    juce::String& currentName() { return processor.presetManager.currentPresetName; }

    juce::StringArray items()
    {
        juce::StringArray result;
        auto& box = probe().presetBox();

        for (int i = 0; i < box.getNumItems(); ++i)
        {
            EXPECT_EQ (box.getItemId (i), i + 1);
            result.add (box.getItemText (i));
        }

        return result;
    }

    void choose (const juce::String& name)
    {
        auto& box = probe().presetBox();

        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == name)
                box.setSelectedId (box.getItemId (i), juce::sendNotificationSync);

        letMessagesRun();
    }

    void click (juce::Button& button)
    {
        button.triggerClick();
        letMessagesRun();
    }

    juce::AlertWindow* openSaveDialog()
    {
        click (probe().saveButton());
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }


    juce::File folder;
};

TEST_F (PresetControls, ListsThePresetsInNaturalOrderWithTheirPositionsAsIds)
{
    writePreset ("lead 10", 1.0f);
    writePreset ("Clean", 2.0f);
    writePreset ("Lead 2", 3.0f);
    openEditor();

    EXPECT_EQ (items(), juce::StringArray ({ "Clean", "Lead 2", "lead 10" }));
    EXPECT_EQ (probe().presetBox().getSelectedId(), 0);
    EXPECT_EQ (probe().presetBox().getTextWhenNothingSelected(), "Presets");
}

struct SelectionCase
{
    const char* currentName;
    int selectedId;
};

class PresetSelection : public PresetControls, public ::testing::WithParamInterface<SelectionCase> {};

// Opening the editor shows the current preset selected, compared case by case, and loads nothing.
TEST_P (PresetSelection, SelectsTheCurrentPresetWithoutLoadingIt)
{
    writePreset ("Clean", 2.0f);
    writePreset ("Lead", 3.0f);
    currentName() = GetParam().currentName;
    setDist (7.0f);

    openEditor();
    letMessagesRun();

    EXPECT_EQ (probe().presetBox().getSelectedId(), GetParam().selectedId);
    EXPECT_EQ (dist(), 7.0f);
    EXPECT_EQ (currentName(), GetParam().currentName);
}

INSTANTIATE_TEST_SUITE_P (Names, PresetSelection, ::testing::Values (
    SelectionCase { "Lead", 2 },
    SelectionCase { "Clean", 1 },
    SelectionCase { "lead", 0 },
    SelectionCase { "Gone", 0 },
    SelectionCase { "", 0 }));

TEST_F (PresetControls, ChoosingAPresetLoadsIt)
{
    writePreset ("Clean", 2.0f);
    writePreset ("Lead", 8.5f);
    openEditor();

    choose ("Lead");

    EXPECT_EQ (dist(), 8.5f);
    EXPECT_EQ (currentName(), "Lead");
    EXPECT_EQ (probe().presetBox().getText(), "Lead");
}

// After a failed load the box shows the broken preset while the old one stays current, so
// choosing the old one again is a choice of the current preset and loads nothing.
TEST_F (PresetControls, AFailedLoadKeepsTheCurrentNameAndChoosingTheCurrentOneLoadsNothing)
{
    writePreset ("Clean", 2.0f);
    writeBrokenPreset ("Broken");
    openEditor();
    choose ("Clean");
    setDist (6.0f);

    choose ("Broken");
    EXPECT_EQ (currentName(), "Clean");
    EXPECT_EQ (probe().presetBox().getText(), "Broken");
    EXPECT_EQ (dist(), 6.0f);

    choose ("Clean");
    EXPECT_EQ (dist(), 6.0f);
    EXPECT_EQ (probe().presetBox().getText(), "Clean");
}

struct DialogCase
{
    const char* selected; // null: nothing selected
    const char* initialText;
};

class SaveDialog : public PresetControls, public ::testing::WithParamInterface<DialogCase> {};

TEST_P (SaveDialog, AsksForANameStartingFromTheShownPreset)
{
    writePreset ("Clean", 2.0f);

    if (GetParam().selected != nullptr)
        currentName() = GetParam().selected;

    openEditor();
    auto* dialog = openSaveDialog();
    ASSERT_NE (dialog, nullptr);

    EXPECT_EQ (dialog->getName(), "Save Preset");
    EXPECT_EQ (dialog->getDescription(), "Save Preset. Preset name:");
    EXPECT_EQ (dialog->getAlertType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (dialog->getNumButtons(), 2);
    ASSERT_NE (dialog->getTextEditor ("name"), nullptr);
    EXPECT_EQ (dialog->getTextEditorContents ("name"), GetParam().initialText);
}

INSTANTIATE_TEST_SUITE_P (Selections, SaveDialog, ::testing::Values (
    DialogCase { nullptr, "" },
    DialogCase { "Clean", "Clean" }));

// Whenever the dialog takes the keyboard focus, when it opens or when a window manager makes
// it the active window later, the focus goes to the name field, which then has the shown name
// selected, so that typing replaces it. Which window holds the focus on a shared display without
// a window manager is not this test's to rely on; the selection shows the field had it.
TEST_F (PresetControls, TheDialogGivesItsFocusToTheNameFieldWithTheNameSelected)
{
    writePreset ("Clean", 2.0f);
    currentName() = "Clean";
    openEditor();

    auto* dialog = openSaveDialog();
    ASSERT_NE (dialog, nullptr);
    auto* field = dialog->getTextEditor ("name");
    ASSERT_NE (field, nullptr);

    EXPECT_EQ (dialog->createKeyboardFocusTraverser()->getDefaultComponent (dialog), field);
    EXPECT_EQ (field->getHighlightedRegion(), juce::Range<int> (0, 5));
}

// A key typed the moment the dialog is up, before the messages that its opening queued have
// run, stays in the field.
TEST_F (PresetControls, AKeyTypedAsTheDialogOpensIsKept)
{
    writePreset ("Clean", 2.0f);
    currentName() = "Clean";
    openEditor();

    probe().saveButton().onClick();
    auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);
    auto* field = dialog->getTextEditor ("name");
    ASSERT_NE (field, nullptr);

    field->keyPressed (juce::KeyPress ('D', juce::ModifierKeys::shiftModifier, 'D'));
    letMessagesRun();

    // "D" once the field has the focus, which selects the name; "CleanD" should it not have it yet.
    EXPECT_TRUE (field->getText().endsWith ("D")) << field->getText();
}

TEST_F (PresetControls, SavingATrimmedNameListsAndSelectsIt)
{
    writePreset ("Clean", 2.0f);
    openEditor();
    setDist (4.0f);

    auto* dialog = openSaveDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("  My Lead  ");
    pressKey (*dialog, juce::KeyPress::returnKey);
    letMessagesRun();

    EXPECT_TRUE (presetFileExists ("My Lead"));
    EXPECT_EQ (items(), juce::StringArray ({ "Clean", "My Lead" }));
    EXPECT_EQ (probe().presetBox().getText(), "My Lead");
    EXPECT_EQ (currentName(), "My Lead");
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (PresetControls, SavingTheShownPresetUnchangedReplacesItAndKeepsItSelected)
{
    writePreset ("Clean", 2.0f);
    currentName() = "Clean";
    openEditor();
    setDist (9.0f);

    auto* dialog = openSaveDialog();
    ASSERT_NE (dialog, nullptr);
    pressKey (*dialog, juce::KeyPress::returnKey);
    letMessagesRun();

    EXPECT_EQ (items(), juce::StringArray ({ "Clean" }));
    EXPECT_EQ (probe().presetBox().getText(), "Clean");

    setDist (1.0f);
    EXPECT_TRUE (processor.presetManager.loadPreset ("Clean"));
    EXPECT_EQ (dist(), 9.0f);
}

struct UnsavedCase
{
    const char* what;
    const char* name;
    bool pressCancel; // otherwise the key below
    int keyCode;
};

class DialogWithoutSave : public PresetControls, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P (DialogWithoutSave, ChangesNothing)
{
    const auto& c = GetParam();
    writePreset ("Clean", 2.0f);
    currentName() = "Clean";
    openEditor();

    auto* dialog = openSaveDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText (c.name);

    if (c.pressCancel)
    {
        for (auto* child : dialog->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Cancel")
                button->triggerClick();
    }
    else
    {
        pressKey (*dialog, c.keyCode);
    }

    letMessagesRun();

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1);
    EXPECT_EQ (items(), juce::StringArray ({ "Clean" }));
    EXPECT_EQ (probe().presetBox().getText(), "Clean");
    EXPECT_EQ (currentName(), "Clean");
}

INSTANTIATE_TEST_SUITE_P (Ways, DialogWithoutSave, ::testing::Values (
    UnsavedCase { "spaces only", "   ", false, juce::KeyPress::returnKey },
    UnsavedCase { "escape key", "Other", false, juce::KeyPress::escapeKey },
    UnsavedCase { "Cancel button", "Other", true, 0 }));

TEST_F (PresetControls, DeletingTheCurrentPresetLeavesNothingSelectedAndTheKnobsAsTheyAre)
{
    writePreset ("Clean", 2.0f);
    writePreset ("Lead", 8.0f);
    openEditor();
    choose ("Lead");
    setDist (3.0f);

    click (probe().deleteButton());

    EXPECT_FALSE (presetFileExists ("Lead"));
    EXPECT_EQ (items(), juce::StringArray ({ "Clean" }));
    EXPECT_EQ (probe().presetBox().getSelectedId(), 0);
    EXPECT_EQ (currentName(), "");
    EXPECT_EQ (dist(), 3.0f);
}

// The shown name is what goes: after a failed load of "Broken", that one, and "Clean" shows again.
TEST_F (PresetControls, DeletingAfterAFailedLoadRemovesTheShownPreset)
{
    writePreset ("Clean", 2.0f);
    writeBrokenPreset ("Broken");
    openEditor();
    choose ("Clean");
    choose ("Broken");

    click (probe().deleteButton());

    EXPECT_FALSE (presetFileExists ("Broken"));
    EXPECT_EQ (items(), juce::StringArray ({ "Clean" }));
    EXPECT_EQ (probe().presetBox().getText(), "Clean");
}

// An empty name would name the file ".wdlpreset", which must survive.
TEST_F (PresetControls, DeletingWithNothingSelectedDoesNothing)
{
    writePreset ("", 2.0f);
    writePreset ("Clean", 2.0f);
    openEditor();

    click (probe().deleteButton());

    EXPECT_TRUE (presetFileExists (""));
    EXPECT_TRUE (presetFileExists ("Clean"));
    EXPECT_EQ (items().size(), 2);
}

} // namespace
} // namespace pellax
