/*
 * Paints the plated fittings, each as a stack of fills: a drop shadow, a gradient body, relief
 * shading and then small details on top. The jack's sleeve, nut and washer all share the
 * `cylinder` gradient, and only its brightness factor tells the parts apart. The functions share
 * no state, so they can be called in any order, as long as the caller paints them after whatever
 * they should cover.
 */
#include "Hardware.h"
#include "Relief.h"

namespace pellax::hardware
{
namespace
{
/** Shading of a bright metal cylinder lying left to right, lit from above. */
juce::ColourGradient cylinder (juce::Rectangle<float> area, float brightness)
{
    // The grey level is scaled by `brightness`, rounded and clamped to 0–255, with blue 6 lower
    // for a warm tint. For example, level 250 at brightness 0.65 gives about 163, 163, 157.
    const auto metal = [brightness] (juce::uint8 level)
    {
        const auto v = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (level * brightness));
        return juce::Colour (v, v, (juce::uint8) juce::jmax (0, v - 6));
    };

    // Both ends have x = 0, so the gradient varies only with y. The bright stops at 0.18 and 0.32
    // put the highlight high on the cylinder, and it fades to dark below.
    juce::ColourGradient gradient (metal (70), 0.0f, area.getY(), metal (40), 0.0f, area.getBottom(), false);
    gradient.addColour (0.18, metal (235));
    gradient.addColour (0.32, metal (250));
    gradient.addColour (0.55, metal (150));
    gradient.addColour (0.8, metal (95));
    return gradient;
}
}

void paintScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float angle)
{
    juce::Path head;
    head.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));

    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 5, { 1, 2 }).drawForPath (g, head);

    // This is a radial fill whose centre sits up and to the left of the screw's centre, so the
    // head looks lit from the upper left.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe4e2dc), centre.x - radius * 0.6f, centre.y - radius * 0.7f,
                                             juce::Colour (0xff6c6a66), centre.x + radius, centre.y + radius, true));
    g.fillPath (head);
    relief::paintShade (g, head, relief::roundedEdge (relief::circleDistance (centre, radius), radius * 0.5f), 0.6f);

    // The cross: dark slots with a bright lip on their far side.
    juce::Path cross;
    // For radius 8 each arm reaches 4.96 px from the centre and each slot is 2.08 px wide.
    const auto arm = radius * 0.62f, half = radius * 0.13f;
    cross.addRectangle (-arm, -half, arm * 2.0f, half * 2.0f);
    cross.addRectangle (-half, -arm, half * 2.0f, arm * 2.0f);
    // Both slots are built around the origin, so the rotation turns the cross about the screw's
    // centre before it is moved into place.
    cross.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));

    g.setColour (juce::Colours::white.withAlpha (0.35f));
    // The pale copy is shifted 0.7 px down and right, and the dark slot then covers all of it
    // except a thin lip on the far edges.
    g.fillPath (cross, juce::AffineTransform::translation (0.7f, 0.7f));
    g.setColour (juce::Colour (0xff24221f));
    g.fillPath (cross);
}

void paintJack (juce::Graphics& g, juce::Rectangle<float> area, bool pointsLeft)
{
    // Pieces from the wall outwards; the wall hides the inner part of the washer.
    auto rest = area;
    // Each call cuts the next piece from the wall side of `rest`, which is the right side when the
    // jack points left. Whatever remains becomes the sleeve.
    const auto take = [&rest, pointsLeft] (float w) { return pointsLeft ? rest.removeFromRight (w) : rest.removeFromLeft (w); };

    const auto washer = take (10.0f);
    // In the left jack's 30 × 130 area, the washer and nut take 10 px each. The nut is 104 px
    // tall, and the sleeve gets the last 10 px at 67.6 px tall.
    const auto nut = take (10.0f).withSizeKeepingCentre (10.0f, area.getHeight() * 0.8f);
    const auto sleeve = rest.withSizeKeepingCentre (rest.getWidth(), area.getHeight() * 0.52f);

    g.setGradientFill (cylinder (sleeve, 0.95f));
    g.fillRect (sleeve);

    // Thread grooves across the sleeve.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The grooves are 0.9 px wide every 2.5 px, starting 1.5 px in and ending before the last half
    // pixel.
    for (auto x = sleeve.getX() + 1.5f; x < sleeve.getRight() - 0.5f; x += 2.5f)
        g.fillRect (juce::Rectangle<float> (x, sleeve.getY(), 0.9f, sleeve.getHeight()));

    // A hexagon nut seen side on: one face square to the eye between two slanted ones.
    const auto face = nut.reduced (0.0f, nut.getHeight() / 4.0f);
    // A dimmer cylinder fills the whole nut, and a brighter one fills its middle half, which is
    // the face that squarely faces the viewer.
    g.setGradientFill (cylinder (nut, 0.65f));
    g.fillRect (nut);
    g.setGradientFill (cylinder (face, 1.0f));
    g.fillRect (face);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // One-pixel dark lines mark where the square face meets the slanted ones above and below.
    g.fillRect (face.withHeight (1.0f));
    g.fillRect (face.withHeight (1.0f).withY (face.getBottom() - 1.0f));

    g.setGradientFill (cylinder (washer, 0.85f));
    g.fillRect (washer);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawRect (washer, 0.8f);
}

void paintLamp (juce::Graphics& g, juce::Point<float> centre, float lensRadius)
{
    // The bezel ring is 6 px wider than the lens on every side.
    const auto bezelRadius = lensRadius + 6.0f;

    juce::Path bezel;
    bezel.addEllipse (juce::Rectangle<float> (bezelRadius * 2.0f, bezelRadius * 2.0f).withCentre (centre));
    juce::DropShadow (juce::Colours::black, 6, { 1, 3 }).drawForPath (g, bezel);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff2f0ea), centre.x - bezelRadius, centre.y - bezelRadius,
                                             juce::Colour (0xff55534f), centre.x + bezelRadius, centre.y + bezelRadius, false));
    g.fillPath (bezel);
    relief::paintShade (g, bezel, relief::roundedEdge (relief::circleDistance (centre, bezelRadius), 4.0f), 0.8f);

    juce::Path lens;
    lens.addEllipse (juce::Rectangle<float> (lensRadius * 2.0f, lensRadius * 2.0f).withCentre (centre));
    // This radial fill starts just above and left of the centre, so the lens is darkest at its
    // lower right.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff7a120c), centre.x - 2.0f, centre.y - 3.0f,
                                             juce::Colour (0xff2a0302), centre.x + lensRadius, centre.y + lensRadius, true));
    g.fillPath (lens);

    // The bezel's lip shades the lens, and the dome of the lens catches one small highlight.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (lens, juce::PathStrokeType (1.5f));
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    // The highlight is a 7 × 4.5 px spot centred 4 px left of and 5.5 px above the lamp's centre.
    g.fillEllipse (juce::Rectangle<float> (7.0f, 4.5f).withCentre (centre.translated (-4.0f, -5.5f)));
}
}
