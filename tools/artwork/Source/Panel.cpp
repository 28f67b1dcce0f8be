/*
 * Paints the top panel in layers. The first is a shadowed plate with a diagonal gradient, grain
 * and a rounded edge, followed by the printed labels, scale marks and switch markings. Then come
 * scratches and paint chips clipped to the plate, corner screws, and finally the knob bodies and
 * lamp. paintPanel fixes that order, so later layers cover earlier ones: wear lands over the
 * print, and knob bodies over both. The plate and wear steps each seed their own juce::Random, so
 * their marks repeat on every run and don't disturb one another.
 */
#include "Panel.h"
#include "Hardware.h"
#include "Layout.h"
#include "Relief.h"
#include "Wear.h"

namespace pellax
{
namespace
{
const juce::Colour panelPaint { 0xff19191a };
const juce::Colour ink { 0xffece7dc };
constexpr float panelCorner = 12.0f;

// Shared by the plate fill and the wear clip, so both use the same rounded outline.
juce::Path panelOutline()
{
    juce::Path outline;
    outline.addRoundedRectangle (layout::panel, panelCorner);
    return outline;
}

void paintPlate (juce::Graphics& g)
{
    const auto outline = panelOutline();
    const auto area = layout::panel;

    juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 10, { 2, 5 }).drawForPath (g, outline);

    // Lighter at the top left and darker at the bottom right, matching the upper-left light used
    // by the relief shading.
    g.setGradientFill (juce::ColourGradient (panelPaint.brighter (0.25f), area.getX(), area.getY(),
                                             panelPaint.darker (0.4f), area.getRight(), area.getBottom(), false));
    g.fillPath (outline);

    juce::Random random (2101);
    // A streak of 0.2 adds faint drift along each row on top of the flecks.
    relief::paintGrain (g, outline, random, 0.035f, 0.2f);
    relief::paintShade (g, outline, relief::roundedEdge (relief::roundedRectDistance (area, panelCorner), 5.0f), 1.4f);
}

void paintPrint (juce::Graphics& g, const Lettering& lettering)
{
    using Style = Lettering::Style;
    g.setColour (ink);

    // Lettering::line centres text on the origin, so moved places the word's centre at (385, 45).
    g.fillPath (moved (lettering.line ("ON", 15.0f, Style::upright, 0.1f), 385.0f, 45.0f));

    const char* names[] { "LEVEL", "TONE", "DIST" };
    // Matched to names by index; each pair labels the left and right ends of that knob's scale.
    const char* scales[][2] { { "MIN", "MAX" }, { "LO", "HI" }, { "MIN", "MAX" } };

    for (int i = 0; i < 3; ++i)
    {
        const auto x = layout::knobs[i].x;
        g.fillPath (moved (lettering.line (names[i], 19.0f, Style::upright, 0.06f), x, 123.0f));

        for (int side = 0; side < 2; ++side)
        {
            // The scale ends sit 44 px either side of the knob's centre, each with a dot at y 297
            // and its word centred 25 px lower.
            const auto markX = x + (side == 0 ? -44.0f : 44.0f);
            g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre ({ markX, 297.0f }));
            g.fillPath (moved (lettering.line (scales[i][side], 12.0f, Style::upright, 0.06f), markX, 322.0f));
        }
    }

    // The fourth knob is a two-way switch, fenced off from the three pots.
    g.fillRect (juce::Rectangle<float> (547.0f, 42.0f, 2.0f, 356.0f));

    // The switch's ticks and numerals are placed from this fixed point rather than from
    // layout::knobs.
    const juce::Point<float> pivot { 618.0f, 130.0f };

    for (const auto degrees : { -40.0f, 40.0f })
    {
        const auto angle = juce::degreesToRadians (degrees);
        // A unit vector for an angle measured clockwise from straight up, since screen y grows
        // downward; 40° gives about (0.643, −0.766), up and to the right.
        const juce::Point<float> out (std::sin (angle), -std::cos (angle));
        juce::Path tick;
        tick.startNewSubPath (pivot + out * 15.0f);
        // Each tick runs from 15 to 50 px out from the pivot.
        tick.lineTo (pivot + out * 50.0f);
        g.strokePath (tick, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (pivot));
    g.fillPath (moved (lettering.line ("I", 16.0f), 587.0f, 72.0f));
    g.fillPath (moved (lettering.line ("II", 16.0f, Style::upright, 0.15f), 649.0f, 72.0f));

    g.fillPath (moved (lettering.line ("ZAMO", 19.0f, Style::upright, 0.06f), 627.0f, 333.0f));
}

void paintPanelWear (juce::Graphics& g)
{
    juce::Random random (2201);
    juce::Graphics::ScopedSaveState state (g);
    // Scratches and chips are placed over the whole bounding box, so this clip keeps them off the
    // rounded corners' outside.
    g.reduceClipRegion (panelOutline());

    wear::scratch (g, layout::panel, 420, juce::Colour (0xffd8d8d4).withAlpha (0.3f), random);

    // The plate's edge is where the black paint chips.
    const auto area = layout::panel;

    for (int i = 0; i < 10; ++i)
    {
        // About half the chips land on the left or right edge and half on the top or bottom; the
        // 20 px margins keep them away from the corners.
        const auto onLeftOrRight = random.nextBool();
        const auto inset = 2.0f + random.nextFloat() * 4.0f;
        const auto centre = onLeftOrRight
                                ? juce::Point<float> (random.nextBool() ? area.getX() + inset : area.getRight() - inset,
                                                      area.getY() + 20.0f + random.nextFloat() * (area.getHeight() - 40.0f))
                                : juce::Point<float> (area.getX() + 20.0f + random.nextFloat() * (area.getWidth() - 40.0f),
                                                      random.nextBool() ? area.getY() + inset : area.getBottom() - inset);

        // Spots on side edges are turned by π/2, so their stretch runs along whichever edge they
        // sit on.
        wear::wornSpot (g, centre, 1.0f + random.nextFloat() * 2.5f, 1.5f + random.nextFloat() * 2.0f,
                        onLeftOrRight ? juce::MathConstants<float>::halfPi : 0.0f, panelPaint, random);
    }
}

// Draws one knob's dark disc with its shadow, then shades it from a rounded rim plus knurl ribs.
void paintKnobBody (juce::Graphics& g, juce::Point<float> centre)
{
    const auto radius = layout::knobBodyRadius;

    juce::Path body;
    body.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));

    juce::DropShadow (juce::Colours::black.withAlpha (0.9f), 14, { 3, 6 }).drawForPath (g, body);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2c2c2e), centre.x - radius * 0.5f, centre.y - radius * 0.6f,
                                             juce::Colour (0xff08080a), centre.x + radius, centre.y + radius, true));
    g.fillPath (body);

    // A knurled skirt round the cap, rounded off at its rim; the cap hides the middle.
    const auto rim = relief::roundedEdge (relief::circleDistance (centre, radius), 7.0f);
    const auto ribs = relief::ribsAround (centre, 72, 0.8f);
    const auto skirt = relief::circleDistance (centre, layout::knobCapRadius - 3.0f);

    relief::paintShade (g, body, [=] (float x, float y)
    {
        // The ribs are weighted by how far a point lies outside a circle 3 px smaller than the
        // cap. The weight is 0 inside it and rises to 1 at the cap's radius, so knurling shows
        // only on the skirt; a skirt value of −1.5 gives a weight of 0.5.
        return rim (x, y) + ribs (x, y) * juce::jlimit (0.0f, 1.0f, -skirt (x, y) / 3.0f);
    }, 0.9f);

    g.setColour (juce::Colours::white.withAlpha (0.08f));
    // A 1 px faint light ring just inside the disc's edge.
    g.drawEllipse (juce::Rectangle<float> (radius * 2.0f - 1.0f, radius * 2.0f - 1.0f).withCentre (centre), 1.0f);
}

void paintPanelScrews (juce::Graphics& g)
{
    // Each screw sits 15 px in from a corner of the panel's bounding rectangle.
    const auto area = layout::panel.reduced (15.0f, 15.0f);

    hardware::paintScrew (g, area.getTopLeft(), 6.0f, 0.5f);
    hardware::paintScrew (g, area.getTopRight(), 6.0f, 0.2f);
    hardware::paintScrew (g, area.getBottomLeft(), 6.0f, 0.9f);
    hardware::paintScrew (g, area.getBottomRight(), 6.0f, 1.3f);
}
}

void paintPanel (juce::Graphics& g, const Lettering& lettering)
{
    paintPlate (g);
    paintPrint (g, lettering);
    paintPanelWear (g);
    paintPanelScrews (g);

    for (auto centre : layout::knobs)
        paintKnobBody (g, centre);

    // Painted last, so the lamp sits above the plate, print and wear.
    hardware::paintLamp (g, layout::lamp, layout::lampLensRadius);
}
}
