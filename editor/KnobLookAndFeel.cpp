/*
 * Draws the rotary knobs. drawRotarySlider works out a rotation angle, either snapped to one of
 * two fixed angles or swept across the slider's rotary range, and hands it to drawKnobImage. When
 * there is no valid shared knob picture, drawKnobImage returns false and a vector knob is drawn at
 * the same angle instead. Both drawings fit the knob to the box's smaller side.
 */
#include "editor/KnobLookAndFeel.h"

#include "editor/EmbeddedImages.h"

#include <cmath>

namespace pellax
{

namespace
{
    // The two stop angles, in degrees either side of twelve o'clock.
    constexpr float twoPositionAngles[] { -40.0f, 40.0f };
    constexpr float degreesToRadians = 0.017453292f;

    // The picture alone is turned a further 1.15 degrees clockwise; the vector knob is not.
    constexpr float imageAngleOffset = 0.020071287f;

    void drawVectorKnob (juce::Graphics& g, int x, int y, int width, int height, float angle)
    {
        // Inset by 2 pixels on each side, with the size clamped at zero so a tiny box never yields
        // a negative size.
        const juce::Rectangle<float> area ((float) (x + 2), (float) (y + 2),
                                           (float) juce::jmax (width - 4, 0), (float) juce::jmax (height - 4, 0));
        const auto r = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
        const auto centre = area.getCentre();

        g.setColour (juce::Colour (0xff1a1a1a));
        g.fillEllipse (area);

        // The orange cap is inset by 16 % of the radius, leaving a dark rim.
        const auto inset = 0.16f * r;
        g.setColour (juce::Colour (0xffe08030));
        g.fillEllipse ({ area.getX() + inset, area.getY() + inset,
                         juce::jmax (area.getWidth() - 2.0f * inset, 0.0f),
                         juce::jmax (area.getHeight() - 2.0f * inset, 0.0f) });

        g.setColour (juce::Colour (0xff101010));
        // The pointer runs from 18 % to 78 % of the radius and is never thinner than 2 pixels.
        g.drawLine ({ centre.getPointOnCircumference (0.18f * r, angle),
                      centre.getPointOnCircumference (0.78f * r, angle) },
                    juce::jmax (0.14f * r, 2.0f));
    }
}

KnobLookAndFeel::KnobLookAndFeel (bool isTwoPosition)
    : twoPosition (isTwoPosition)
{
}

KnobLookAndFeel::~KnobLookAndFeel() = default;

void KnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    float angle;

    if (twoPosition)
    {
        // Rounds the 0..1 position to a stop; for example, 0.4 gives -40 degrees and 0.6 gives +40
        // degrees.
        const auto position = juce::jlimit (0, 1, (int) std::roundf (sliderPos));
        angle = twoPositionAngles[position] * degreesToRadians;
    }
    else
    {
        // A linear sweep; with the range the editor sets, a position of 0.5 gives about 6.283
        // radians, which points straight up.
        angle = (rotaryEndAngle - rotaryStartAngle) * sliderPos + rotaryStartAngle;
    }

    if (! drawKnobImage (g, x, y, width, height, angle))
        drawVectorKnob (g, x, y, width, height, angle);
}

bool drawKnobImage (juce::Graphics& g, int x, int y, int width, int height, float angle)
{
    if (! knobImage.isValid())
        return false;

    const auto a = angle + imageAngleOffset;
    const auto size = juce::jmin (width, height);
    // The picture's width is scaled to the box's smaller side.
    const auto k = (float) size / (float) knobImage.getWidth();

    // Rotates about the picture's own centre, then scales, then moves it so the square is centred
    // in the box; for example, a box of 108 by 120 at (0, 0) places it at (0, 6).
    const auto transform = juce::AffineTransform::rotation (a, (float) knobImage.getWidth() * 0.5f,
                                                                (float) knobImage.getHeight() * 0.5f)
                               .scaled (k)
                               .translated ((float) x + (float) width * 0.5f - (float) size * 0.5f,
                                            (float) y + (float) height * 0.5f - (float) size * 0.5f);

    g.drawImageTransformed (knobImage, transform);
    return true;
}

} // namespace pellax
