/*
 * Paints the orange box in layers, with each step drawn over the last: jacks, then the lid with
 * its gradient, grain, edge shading and outline, then the raised band. `paintEnclosureWear` is
 * called separately and clipped to the same outline, and `paintCornerScrews` goes on at the very
 * end. Each step that scatters detail uses its own fixed `juce::Random` seed, so the picture comes
 * out the same on every run. Adding or removing a draw from a generator shifts every later spot
 * drawn from it.
 */
#include "Enclosure.h"
#include "Hardware.h"
#include "Layout.h"
#include "Relief.h"
#include "Wear.h"

namespace pellax
{
namespace
{
void paintJacks (juce::Graphics& g)
{
    // The jacks are painted before the body so that the body covers their wall ends. The left one
    // starts 24 px outside the body's left edge and is 30 px wide, so 6 px lies under the lid. The
    // right ones start 6 px inside the right edge.
    const auto left = layout::body.getX(), right = layout::body.getRight();

    hardware::paintJack (g, { left - 24.0f, 440.0f, 30.0f, 130.0f }, true);
    hardware::paintJack (g, { right - 6.0f, 460.0f, 30.0f, 100.0f }, false);
    hardware::paintJack (g, { right - 6.0f, 630.0f, 30.0f, 140.0f }, false);
}

void paintBody (juce::Graphics& g)
{
    const auto outline = bodyOutline();
    const auto area = layout::body;

    // Broad light from the upper left over the whole lid.
    juce::ColourGradient paint (orangePaint.brighter (0.12f), area.getX(), area.getY(),
                                orangePaint.darker (0.25f), area.getRight(), area.getBottom(), false);
    paint.addColour (0.45, orangePaint);
    g.setGradientFill (paint);
    g.fillPath (outline);

    // The fixed seed keeps the grain identical between runs.
    juce::Random random (1101);
    relief::paintGrain (g, outline, random, 0.05f, 0.25f);
    // The shading follows the body's own rounded rectangle, with a 16 px rounded rim.
    relief::paintShade (g, outline, relief::roundedEdge (relief::roundedRectDistance (area, layout::bodyCorner), 16.0f), 1.7f);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (outline, juce::PathStrokeType (1.5f));
}

void paintBand (juce::Graphics& g)
{
    const auto area = layout::band;

    juce::Path band;
    band.addRoundedRectangle (area, 8.0f);

    // A pressed ridge: it throws a soft shadow downwards and is lit along its top.
    juce::DropShadow (juce::Colours::black.withAlpha (0.45f), 8, { 0, 4 }).drawForPath (g, band);

    juce::ColourGradient paint (orangePaint.brighter (0.1f), 0.0f, area.getY(), orangePaint.darker (0.3f), 0.0f, area.getBottom(), false);
    paint.addColour (0.35, orangePaint.brighter (0.05f));
    g.setGradientFill (paint);
    g.fillPath (band);

    relief::paintShade (g, band, relief::roundedEdge (relief::roundedRectDistance (area, 8.0f), 12.0f), 1.0f);
}
}

juce::Path bodyOutline()
{
    juce::Path outline;
    outline.addRoundedRectangle (layout::body, layout::bodyCorner);
    return outline;
}

void paintEnclosure (juce::Graphics& g)
{
    paintJacks (g);
    paintBody (g);
    paintBand (g);
}

void paintEnclosureWear (juce::Graphics& g)
{
    const auto area = layout::body;
    // This seed is separate from the body's grain, so the grain and the wear do not disturb each
    // other's random sequences.
    juce::Random random (1201);
    juce::Graphics::ScopedSaveState state (g);
    // Clipping to the rounded outline keeps scratches and spots off the black beyond the rounded
    // corners.
    g.reduceClipRegion (bodyOutline());

    wear::scratch (g, area, 900, juce::Colour (0xfffff0dc).withAlpha (0.22f), random);
    wear::scratch (g, area, 250, juce::Colour (0xff3a1a08).withAlpha (0.18f), random);

    // Paint goes first along the edges and corners, where hands and floors rub the box.
    for (int i = 0; i < 20; ++i)
    {
        const auto alongTopOrBottom = random.nextBool();
        // The spot sits between 1 and 7 px inside the edge it lies along.
        const auto inset = 1.0f + random.nextFloat() * 6.0f;
        juce::Point<float> centre;

        // 40 px is kept clear at each end of an edge, so these spots stay out of the corners,
        // which get their own spots below.
        if (alongTopOrBottom)
            centre = { area.getX() + 40.0f + random.nextFloat() * (area.getWidth() - 80.0f),
                       random.nextBool() ? area.getY() + inset : area.getBottom() - inset };
        else
            centre = { random.nextBool() ? area.getX() + inset : area.getRight() - inset,
                       area.getY() + 40.0f + random.nextFloat() * (area.getHeight() - 80.0f) };

        // Spots on the top and bottom edges get angle 0, and spots on the side edges get a quarter
        // turn.
        const auto angle = alongTopOrBottom ? 0.0f : juce::MathConstants<float>::halfPi;
        wear::wornSpot (g, centre, 1.5f + random.nextFloat() * 3.0f, 1.5f + random.nextFloat() * 3.0f, angle, orangePaint, random);
    }

    const juce::Point<float> corners[] { area.getTopLeft(), area.getTopRight(), area.getBottomLeft(), area.getBottomRight() };

    for (auto corner : corners)
    {
        // This is a unit vector from the rectangle's corner towards its centre. The rectangle's
        // corner itself lies outside the 34 px rounded outline and would be clipped away, so each
        // spot is moved 14 px inwards along this vector.
        const auto towardsMiddle = (area.getCentre() - corner) / area.getCentre().getDistanceFrom (corner);
        wear::wornSpot (g, corner + towardsMiddle * 14.0f, 4.0f + random.nextFloat() * 3.0f, 1.4f,
                        random.nextFloat() * juce::MathConstants<float>::pi, orangePaint, random);
    }

    // A few knocks out on the open face.
    for (int i = 0; i < 5; ++i)
        wear::wornSpot (g, { 90.0f + random.nextFloat() * 590.0f, 500.0f + random.nextFloat() * 300.0f },
                        1.0f + random.nextFloat() * 2.0f, 1.0f + random.nextFloat() * 2.0f,
                        random.nextFloat() * juce::MathConstants<float>::pi, orangePaint, random);
}

void paintCornerScrews (juce::Graphics& g)
{
    // The panel's own screws hold the top corners; these hold the lower ones.
    const auto area = layout::body.reduced (26.0f, 32.0f);

    hardware::paintScrew (g, area.getBottomLeft(), 8.0f, 0.7f);
    // A different turn on each screw keeps their slots from lining up.
    hardware::paintScrew (g, area.getBottomRight(), 8.0f, 0.1f);
}
}
