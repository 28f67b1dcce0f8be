#include "editor/PellaxAudioProcessorEditor.h"

#include "engine/PellaxAudioProcessor.h"

namespace pellax
{

void PellaxAudioProcessorEditor::refreshPresetList()
{
    presetBox.clear (juce::dontSendNotification);

    const auto names = processorRef.presetManager.getPresetNames();
    int id = 1;

    // Selecting without notification shows the current preset without loading it again.
    for (const auto& name : names)
    {
        presetBox.addItem (name, id);

        if (name == processorRef.presetManager.currentPresetName)
            presetBox.setSelectedId (id, juce::dontSendNotification);

        ++id;
    }
}

void PellaxAudioProcessorEditor::presetBoxChanged()
{
    const auto name = presetBox.getText();

    if (name.isEmpty() || name == processorRef.presetManager.currentPresetName)
        return;

    // A preset that fails to load changes nothing; the box still shows the chosen name.
    processorRef.presetManager.loadPreset (name);
}

void PellaxAudioProcessorEditor::saveButtonClicked()
{
    showSavePresetDialog();
}

void PellaxAudioProcessorEditor::deleteButtonClicked()
{
    const auto name = presetBox.getText();

    if (name.isEmpty())
        return;

    processorRef.presetManager.deletePreset (name);
    refreshPresetList();
}

void PellaxAudioProcessorEditor::showSavePresetDialog()
{
    auto* dialog = new juce::AlertWindow ("Save Preset", "Preset name:", juce::MessageBoxIconType::NoIcon, nullptr);
    dialog->addTextEditor ("name", presetBox.getText(), {}, false);

    // The dialog passes the keyboard focus, when it opens and again when a window manager
    // activates its window, to its first child in focus order: the buttons, which carry an
    // order, unless the field carries the same one, as it sits above them. The field selects
    // its text when focused, so typing replaces the shown name.
    auto* field = dialog->getTextEditor ("name");
    field->setExplicitFocusOrder (1);

    // The field's text value announces the initial text with a later message, on which the
    // field puts that text back and would undo keys typed before it arrives. Announced now,
    // it finds the text unchanged and is done.
    field->getTextValue().getValueSource().sendChangeMessage (true);

    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The modal manager owns the dialog and deletes it after this has run, so the field can
    // still be read here. A result that arrives after the editor has gone does nothing.
    auto finished = [editor = juce::Component::SafePointer<PellaxAudioProcessorEditor> (this), dialog] (int result)
    {
        if (editor != nullptr)
            editor->savePresetDialogFinished (result, *dialog);
    };

    dialog->enterModalState (true, juce::ModalCallbackFunction::create (finished), true);
}

void PellaxAudioProcessorEditor::savePresetDialogFinished (int result, const juce::AlertWindow& dialog)
{
    if (result != 1)
        return;

    const auto name = dialog.getTextEditorContents ("name").trim();

    if (name.isNotEmpty() && processorRef.presetManager.savePreset (name))
        refreshPresetList();
}

} // namespace pellax
