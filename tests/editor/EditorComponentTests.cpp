/*
 * Checks the editor's controls once it is open: each knob and its parameter follow each other in
 * both directions, all knobs share one rotary setup with no text box, and the preset and size
 * boxes and the save and delete buttons carry a fixed set of colours and labels. Each test opens
 * its own editor through the EditorTest base and reaches the controls through probe().
 */
#include "tests/editor/EditorTestSupport.h"

namespace pellax
{
namespace
{

class EditorComponent : public EditorTest {};

TEST_F (EditorComponent, EachKnobFollowsItsOwnParameter)
{
    openEditor();
    const auto p = probe();

    const std::pair<juce::Slider*, const char*> knobs[] {
        { &p.levelKnob(), ParamIDs::level }, { &p.toneKnob(), ParamIDs::tone },
        { &p.distKnob(), ParamIDs::dist }, { &p.modeKnob(), ParamIDs::mode } };

    // Setting the parameter to its normalised maximum must move the knob to the matching real
    // value, and turning the knob to its minimum must bring the parameter's normalised value back
    // to 0.
    for (const auto& [knob, id] : knobs)
    {
        // Labels any failure with the parameter ID, since the same checks run for every knob.
        SCOPED_TRACE (id);
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (1.0f);
        EXPECT_EQ (knob->getValue(), parameter->convertFrom0to1 (1.0f));

        // sendNotificationSync makes the knob pass its change to the parameter before the next
        // line reads it.
        knob->setValue (knob->getMinimum(), juce::sendNotificationSync);
        EXPECT_EQ (parameter->getValue(), 0.0f);
    }
}

// The mode knob, a two-way switch, is the only one drawn by the second look-and-feel.
TEST_F (EditorComponent, KnobsAreRotaryWithoutTextBoxesAndShareOneLookAndFeelButTheModeKnob)
{
    openEditor();
    const auto p = probe();
    auto* continuous = &p.levelKnob().getLookAndFeel();

    for (auto* knob : { &p.levelKnob(), &p.toneKnob(), &p.distKnob(), &p.modeKnob() })
    {
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_FLOAT_EQ (knob->getRotaryParameters().startAngleRadians, 3.9269907f);
        EXPECT_FLOAT_EQ (knob->getRotaryParameters().endAngleRadians, 8.6393795f);
        EXPECT_TRUE (knob->getRotaryParameters().stopAtEnd);
        EXPECT_NE (dynamic_cast<KnobLookAndFeel*> (&knob->getLookAndFeel()), nullptr);
        // True only for the three continuous knobs, which share the level knob's look-and-feel;
        // the mode knob must have a different one.
        EXPECT_EQ (&knob->getLookAndFeel() == continuous, knob != &p.modeKnob());
    }
}

TEST_F (EditorComponent, TheBarControlsWearTheDarkColoursOnly)
{
    openEditor();
    const auto p = probe();

    for (auto* box : { &p.presetBox(), &p.sizeBox() })
    {
        EXPECT_EQ (box->findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xff1a1a1a));
        EXPECT_EQ (box->findColour (juce::ComboBox::textColourId), juce::Colour (0xffd8d4c8));
        EXPECT_EQ (box->findColour (juce::ComboBox::arrowColourId), juce::Colour (0xb2d8d4c8));
        EXPECT_EQ (box->findColour (juce::ComboBox::outlineColourId), juce::Colour (0xff3a3a3a));
        // Left unspecified on the box, these colours fall back to the look-and-feel.
        EXPECT_FALSE (box->isColourSpecified (juce::ComboBox::buttonColourId));
        EXPECT_FALSE (box->isColourSpecified (juce::ComboBox::focusedOutlineColourId));
    }

    for (auto* button : { &p.saveButton(), &p.deleteButton() })
    {
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff1a1a1a));
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), juce::Colour (0xffd8d4c8));
        EXPECT_FALSE (button->isColourSpecified (juce::TextButton::buttonOnColourId));
        EXPECT_FALSE (button->isColourSpecified (juce::TextButton::textColourOnId));
    }

    EXPECT_EQ (p.saveButton().getButtonText(), "SAVE");
    EXPECT_EQ (p.deleteButton().getButtonText(), "DEL");
}

} // namespace
} // namespace pellax
