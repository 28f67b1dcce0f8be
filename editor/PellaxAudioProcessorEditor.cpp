/*
 * Builds the editor. It loads the background and the shared knob picture, then sets up the four
 * rotary knobs: three share one look-and-feel and the mode knob takes the switch look-and-feel.
 * Each knob is attached to its parameter in the processor's state. It then adds and styles the
 * top-bar controls for presets, saving, deleting and size, applies the stored size, and starts the
 * timer that keeps the lamp current. The destructor closes any open menus and detaches the
 * look-and-feels from the knobs.
 */
#include "editor/PellaxAudioProcessorEditor.h"

#include "editor/EmbeddedImages.h"
#include "engine/PellaxAudioProcessor.h"

#include <iterator>

namespace pellax
{

PellaxAudioProcessorEditor::PellaxAudioProcessorEditor (PellaxAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p)
{
    backgroundImage = loadEmbeddedImage ("background_png");
    // Assigns the global shared by every editor, replacing whatever an earlier editor loaded.
    knobImage = loadEmbeddedImage ("knob_png");

    auto setupKnob = [this] (juce::Slider& slider, KnobLookAndFeel& knobLook)
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // 225 to 495 degrees clockwise from twelve o'clock: lower left, over the top, to lower right.
        slider.setRotaryParameters (3.9269907f, 8.6393795f, true);
        // The slider only points at the look-and-feel; the destructor clears that pointer again.
        slider.setLookAndFeel (&knobLook);
        // Shows the value while dragging and on hover, in a popup parented to the editor that
        // hides after 2000 ms.
        slider.setPopupDisplayEnabled (true, true, this, 2000);
        addAndMakeVisible (slider);
    };

    setupKnob (levelKnob, knobLookAndFeel);
    setupKnob (toneKnob, knobLookAndFeel);
    setupKnob (distKnob, knobLookAndFeel);
    setupKnob (modeKnob, switchLookAndFeel);

    auto& apvts = processorRef.apvts;
    // Each attachment keeps its knob and its parameter in step in both directions.
    levelAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::level, levelKnob);
    toneAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::tone, toneKnob);
    distAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::dist, distKnob);
    modeAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::mode, modeKnob);

    presetBox.setTextWhenNothingSelected ("Presets");
    presetBox.onChange = [this] { presetBoxChanged(); };
    addAndMakeVisible (presetBox);
    refreshPresetList();

    saveButton.onClick = [this] { saveButtonClicked(); };
    addAndMakeVisible (saveButton);

    deleteButton.onClick = [this] { deleteButtonClicked(); };
    addAndMakeVisible (deleteButton);

    // Item IDs start at 1 because a combo box uses ID 0 to mean nothing is selected.
    for (int i = 0; i < (int) std::size (sizePercentChoices); ++i)
        sizeBox.addItem (juce::String (sizePercentChoices[i]) + " %", i + 1);

    sizeBox.onChange = [this] { sizeBoxChanged(); };
    addAndMakeVisible (sizeBox);

    auto styleControl = [] (juce::Component& control)
    {
        const juce::Colour background (0xff1a1a1a);
        const juce::Colour text (0xffd8d4c8);

        // The colour IDs depend on the control's type, so the type is checked first; a control of
        // any other type is left as it is.
        if (dynamic_cast<juce::ComboBox*> (&control) != nullptr)
        {
            control.setColour (juce::ComboBox::backgroundColourId, background);
            control.setColour (juce::ComboBox::textColourId, text);
            // An alpha of 178 out of 255 is about 70 % opacity.
            control.setColour (juce::ComboBox::arrowColourId, text.withAlpha ((juce::uint8) 178));
            control.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff3a3a3a));
        }
        else if (dynamic_cast<juce::TextButton*> (&control) != nullptr)
        {
            control.setColour (juce::TextButton::buttonColourId, background);
            control.setColour (juce::TextButton::textColourOffId, text);
        }
    };

    styleControl (presetBox);
    styleControl (sizeBox);
    styleControl (saveButton);
    styleControl (deleteButton);

    // Applied after every control has been added.
    setUiSizePercent (getStoredSizePercent());

    // Every 50 ms tick runs timerCallback, which updates the lamp.
    startTimer (50);
}

PellaxAudioProcessorEditor::~PellaxAudioProcessorEditor()
{
    // A size menu still open would otherwise outlive the editor it was opened for.
    juce::PopupMenu::dismissAllActiveMenus();

    // Clears each knob's pointer to a look-and-feel owned by the editor.
    levelKnob.setLookAndFeel (nullptr);
    toneKnob.setLookAndFeel (nullptr);
    distKnob.setLookAndFeel (nullptr);
    modeKnob.setLookAndFeel (nullptr);
}

} // namespace pellax
