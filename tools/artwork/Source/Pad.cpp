/*
 * Paints the rubber foot pad in layers. First comes a shadowed rounded slab, whose height field
 * gives a raised rim around a sunken field. Then come horizontal ribs, groove dirt and a polish,
 * all clipped to that field, followed by grain, a darkening toward the rim, grit and scratches.
 * One fixed-seed Random is shared by the grain, grit and scratch steps in that order, so
 * reordering them or adding draws shifts every later mark.
 */
#include "Pad.h"
#include "Layout.h"
#include "Relief.h"
#include "Wear.h"

namespace pellax
{
namespace
{
const juce::Colour rubber { 0xff202021 };
// Sizes in pixels; the ribbed field is the pad inset by rimWidth on every side.
constexpr float padCorner = 24.0f, rimWidth = 20.0f, fieldCorner = 12.0f, ribPeriod = 9.0f;
}

void paintPad (juce::Graphics& g)
{
    const auto area = layout::pad;
    const auto field = area.reduced (rimWidth);

    juce::Path pad, ribbed;
    pad.addRoundedRectangle (area, padCorner);
    ribbed.addRoundedRectangle (field, fieldCorner);

    juce::DropShadow (juce::Colours::black.withAlpha (0.75f), 18, { 2, 7 }).drawForPath (g, pad);

    g.setColour (rubber);
    g.fillPath (pad);

    // A smooth raised rim round a sunken, ribbed field.
    const auto rim = relief::roundedEdge (relief::roundedRectDistance (area, padCorner), 12.0f);
    // The rim profile tops out at 12 and the field's at 4, so subtracting 0.8 × step leaves the
    // field's flat middle at 12 − 3.2 = 8.8, a shallow step down from the rim.
    const auto step = relief::roundedEdge (relief::roundedRectDistance (field, fieldCorner), 4.0f);
    relief::paintShade (g, pad, [=] (float x, float y) { return rim (x, y) - 0.8f * step (x, y); }, 1.3f);

    {
        juce::Graphics::ScopedSaveState state (g);
        // The clip keeps ribs, groove lines and the polish off the rim; the saved state restores
        // it at the closing brace.
        g.reduceClipRegion (ribbed);

        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillPath (ribbed);
        relief::paintShade (g, ribbed, relief::ribsAcross (ribPeriod, 1.6f), 0.7f);

        // Dirt settles in the grooves between the ribs.
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // One 2 px dark band per rib period, starting three quarters of a period below the field's
        // top.
        for (auto y = field.getY() + ribPeriod * 0.75f; y < field.getBottom(); y += ribPeriod)
            g.fillRect (juce::Rectangle<float> (field.getX(), y - 1.0f, field.getWidth(), 2.0f));

        // Years of boots have polished the middle a little.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.06f), field.getCentreX(), field.getCentreY() + 30.0f,
                                                 juce::Colours::transparentWhite, field.getCentreX() + 260.0f, field.getCentreY() + 30.0f, true));
        g.fillPath (ribbed);
    }

    juce::Random random (3101);
    // A streak of 0 leaves pure per-pixel speckle with no drift along rows.
    relief::paintGrain (g, pad, random, 0.06f, 0.0f);

    // Soft shading to the rim, as the rubber bulges.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (pad);
        // A radial gradient, transparent at the centre and reaching 35% black at the distance of
        // the top-left corner, so the darkening grows toward the edges.
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, area.getCentreX(), area.getCentreY(),
                                                 juce::Colours::black.withAlpha (0.35f), area.getX(), area.getY(), true));
        g.fillPath (pad);

        // Grit and scuffs.
        for (int i = 0; i < 500; ++i)
        {
            // Grit dots are 0.6 to 2 px across with alpha 0.05 to 0.25, placed over the pad's
            // bounding box and trimmed by the pad clip.
            const auto size = 0.6f + random.nextFloat() * 1.4f;
            g.setColour (juce::Colour (0xffb0aca4).withAlpha (0.05f + random.nextFloat() * 0.2f));
            g.fillEllipse (area.getX() + random.nextFloat() * area.getWidth(), area.getY() + random.nextFloat() * area.getHeight(),
                           size, size);
        }

        wear::scratch (g, area, 60, juce::Colour (0xff9a968e).withAlpha (0.15f), random);
    }
}
}
