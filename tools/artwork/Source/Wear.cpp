/*
 * Paints wear marks using the caller's Random, so the same seed and call order give the same
 * marks. scratch drops bunches of short curved strokes around random points that share a heading.
 * wornSpot stacks a pale halo, a bare-metal patch and a dark line on the patch's edge. Both spot
 * outlines come from raggedOutline and are placed by one transform. Nothing here clips; callers
 * clip to the surface.
 */
#include "Wear.h"

namespace pellax::wear
{
namespace
{
using juce::MathConstants;

juce::Point<float> somewhereIn (juce::Rectangle<float> area, juce::Random& random)
{
    return { area.getX() + random.nextFloat() * area.getWidth(), area.getY() + random.nextFloat() * area.getHeight() };
}

/** A circle whose radius wobbles with a few random waves. */
juce::Path raggedOutline (float radius, juce::Random& random)
{
    float phase[4], size[4];

    for (int i = 0; i < 4; ++i)
    {
        phase[i] = random.nextFloat() * MathConstants<float>::twoPi;
        // The four waves have 2 to 5 lobes per turn, and higher waves are limited to smaller
        // amplitudes: up to 0.22, 0.11, about 0.073 and 0.055 of the radius.
        size[i] = random.nextFloat() * 0.22f / (float) (i + 1);
    }

    juce::Path path;

    // 60 points, one every 6°, around the origin; callers transform the path into place.
    for (int step = 0; step < 60; ++step)
    {
        const auto angle = (float) step * MathConstants<float>::twoPi / 60.0f;
        // Each point also gets its own jitter of up to ±6% of the radius.
        auto r = radius * (1.0f + (random.nextFloat() - 0.5f) * 0.12f);

        // Whole-number lobe counts make each wave end where it began, so the outline closes
        // without a seam.
        for (int i = 0; i < 4; ++i)
            r += radius * size[i] * std::sin ((float) (i + 2) * angle + phase[i]);

        const juce::Point<float> point (r * std::cos (angle), r * std::sin (angle));

        if (step == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    path.closeSubPath();
    return path;
}
}

void scratch (juce::Graphics& g, juce::Rectangle<float> area, int bunches, juce::Colour colour, juce::Random& random)
{
    for (int bunch = 0; bunch < bunches; ++bunch)
    {
        const auto origin = somewhereIn (area, random);
        // Headings span only 0 to π; a stroke through a point already runs both ways.
        const auto heading = random.nextFloat() * MathConstants<float>::pi;
        const auto count = 1 + random.nextInt (6);

        for (int i = 0; i < count; ++i)
        {
            // Strokes start within ±12 px of the bunch's origin, and each angle strays up to ±0.15
            // rad from the heading.
            const auto start = origin + juce::Point<float> (random.nextFloat() - 0.5f, random.nextFloat() - 0.5f) * 24.0f;
            const auto angle = heading + (random.nextFloat() - 0.5f) * 0.3f;
            // Raising to the power 2.5 makes short scratches common: lengths run from 4 to 74 px,
            // and a draw of 0.5 gives about 16 px.
            const auto length = 4.0f + 70.0f * std::pow (random.nextFloat(), 2.5f);
            const juce::Point<float> along (std::cos (angle), std::sin (angle));
            const auto end = start + along * length;
            // The control point sits off the midpoint, sideways by up to 10% of the length, giving
            // a slight curve.
            const auto bend = (start + end) * 0.5f
                              + juce::Point<float> (-along.y, along.x) * (random.nextFloat() - 0.5f) * length * 0.2f;

            juce::Path path;
            path.startNewSubPath (start);
            path.quadraticTo (bend, end);

            // Fading at both ends, as a real scratch starts and stops lightly.
            const auto ink = colour.withMultipliedAlpha (0.3f + 0.7f * random.nextFloat());
            juce::ColourGradient fade (ink.withAlpha (0.0f), start, ink.withAlpha (0.0f), end, false);
            // The full-strength stop falls between 30% and 70% along the stroke.
            fade.addColour (0.3 + 0.4 * random.nextDouble(), ink);
            g.setGradientFill (fade);
            g.strokePath (path, juce::PathStrokeType (0.5f + random.nextFloat() * 0.9f));
        }
    }
}

void wornSpot (juce::Graphics& g, juce::Point<float> centre, float radius, float stretch, float angle,
               juce::Colour paint, juce::Random& random)
{
    // The scale comes before the rotation, so the spot is stretched along angle and then moved to
    // centre.
    const auto place = juce::AffineTransform::scale (stretch, 1.0f).rotated (angle).translated (centre);

    // Around the bare metal the paint is rubbed thin and pale.
    auto halo = raggedOutline (radius * 1.6f, random);
    halo.applyTransform (place);
    g.setColour (paint.brighter (0.3f).withAlpha (0.2f));
    g.fillPath (halo);

    auto bare = raggedOutline (radius, random);
    bare.applyTransform (place);
    // The gradient spans the unstretched square around centre, lighter toward its top left.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb4b0a8), centre.x - radius, centre.y - radius,
                                             juce::Colour (0xff75716b), centre.x + radius, centre.y + radius, false));
    g.fillPath (bare);

    // The broken paint edge catches a little shadow.
    g.setColour (paint.darker (0.7f).withAlpha (0.45f));
    g.strokePath (bare, juce::PathStrokeType (0.8f));
}
}
