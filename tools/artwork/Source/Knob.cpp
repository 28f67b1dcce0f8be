#include "Knob.h"
#include "Enclosure.h"
#include "Layout.h"
#include "Relief.h"
#include "Wear.h"

namespace pellax
{
juce::Image drawKnob()
{
    const auto size = (float) layout::knobSize;
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);
    const auto radius = layout::knobCapRadius;
    const auto topRadius = radius - 9.0f;

    juce::Image image (juce::Image::ARGB, layout::knobSize, layout::knobSize, true);
    juce::Graphics g (image);

    juce::Path disc;
    disc.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    g.reduceClipRegion (disc);

    // Light mostly from straight above, so the cap still looks right when the app turns it.
    g.setGradientFill (juce::ColourGradient (orangePaint.brighter (0.25f), centre.x, centre.y - 6.0f,
                                             orangePaint.darker (0.35f), centre.x, centre.y + radius, true));
    g.fillPath (disc);

    // A rounded rim with fine grip ribs, a step up to a slightly domed top.
    const auto rim = relief::roundedEdge (relief::circleDistance (centre, radius), 4.0f);
    const auto ribs = relief::ribsAround (centre, 48, 0.8f);
    const auto top = relief::circleDistance (centre, topRadius);
    const auto step = relief::roundedEdge (top, 2.5f);

    relief::paintShade (g, disc, [=] (float x, float y)
    {
        const auto inTop = top (x, y);
        const auto ribbing = juce::jlimit (0.0f, 1.0f, -inTop / 2.0f);
        const auto dome = juce::jmax (0.0f, inTop) * 0.06f;
        return rim (x, y) + ribs (x, y) * ribbing + step (x, y) + dome;
    }, 0.55f);

    // The pointer is painted over the ribs, filling their grooves.
    juce::Path pointer;
    pointer.addRoundedRectangle (centre.x - 5.0f, 0.0f, 10.0f, centre.y - radius + 20.0f, 2.5f);
    g.setColour (juce::Colour (0xff15110e));
    g.fillPath (pointer);

    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.drawEllipse (juce::Rectangle<float> (topRadius * 2.0f, topRadius * 2.0f).withCentre (centre), 0.8f);

    juce::Random random (4101);
    relief::paintGrain (g, disc, random, 0.05f, 0.15f);
    wear::scratch (g, disc.getBounds().reduced (12.0f), 10, juce::Colour (0xfffff0dc).withAlpha (0.16f), random);

    // Fingers rub the paint off the rim first.
    for (int i = 0; i < 3; ++i)
    {
        const auto angle = random.nextFloat() * juce::MathConstants<float>::twoPi;
        const auto at = centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * (radius - 3.0f);
        wear::wornSpot (g, at, 0.8f + random.nextFloat(), 1.5f + random.nextFloat(), angle, orangePaint, random);
    }

    return image;
}
}
