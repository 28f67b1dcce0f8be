#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pellax
{

// Draws the editor's rotary knobs from the shared knob picture, or as a plain vector knob
// when the picture is missing. A two-position knob stands at one of two fixed angles, like
// a two-way switch; a continuous knob sweeps the slider's rotary range.
class KnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit KnobLookAndFeel (bool twoPosition);
    ~KnobLookAndFeel() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    const bool twoPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobLookAndFeel)
};

// Draws knobImage scaled to the box's smaller side, centred and turned to the angle
// (radians clockwise from twelve o'clock). Returns false, drawing nothing, without a picture.
bool drawKnobImage (juce::Graphics& g, int x, int y, int width, int height, float angle);

} // namespace pellax
