/*
 * Builds height fields as small closures and turns them into light and shade. A Field maps a
 * position to a height. Distance fields feed roundedEdge, and callers combine the resulting
 * profiles with rib fields by plain arithmetic. paintShade lights each pixel from the field's
 * slope and paintGrain makes random noise. Both hand a per-pixel amount to drawLayer, which paints
 * it as a translucent white or black image clipped to the shape.
 */
#include "Relief.h"

namespace pellax::relief
{
namespace
{
juce::Rectangle<int> pixelsUnder (const juce::Path& shape)
{
    // Grown by one pixel so antialiased edge pixels are covered too.
    return shape.getBounds().getSmallestIntegerContainer().expanded (1);
}

/** Draws over the shape a layer of white or black, as dark or light as `amountAt` says (from -1 to 1) for each
    pixel of `area`. */
template <typename AmountAt>
void drawLayer (juce::Graphics& g, const juce::Path& shape, juce::Rectangle<int> area, AmountAt&& amountAt)
{
    // Cleared to transparent, so pixels skipped below add nothing.
    juce::Image layer (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);

    {
        juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                // The callback receives absolute pixel coordinates, so fields are written in the
                // same space as the shape.
                const auto amount = juce::jlimit (-1.0f, 1.0f, amountAt (area.getX() + x, area.getY() + y));

                // Amounts within 0.002 of zero stay transparent; otherwise positive lightens and
                // negative darkens, with alpha equal to the magnitude.
                if (std::abs (amount) > 0.002f)
                    pixels.setPixelColour (x, y, (amount > 0.0f ? juce::Colours::white : juce::Colours::black)
                                                     .withAlpha (std::abs (amount)));
            }
        }
    }

    // The BitmapData has gone out of scope by here, so its pixel writes are in the image before it
    // is drawn.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    g.drawImageAt (layer, area.getX(), area.getY());
}
}

Field roundedRectDistance (juce::Rectangle<float> area, float corner)
{
    const auto centre = area.getCentre();
    const auto halfWidth = area.getWidth() * 0.5f - corner;
    const auto halfHeight = area.getHeight() * 0.5f - corner;

    return [=] (float x, float y)
    {
        const auto dx = std::abs (x - centre.x) - halfWidth;
        const auto dy = std::abs (y - centre.y) - halfHeight;
        const auto outside = std::hypot (std::max (dx, 0.0f), std::max (dy, 0.0f));
        // Signed distance to a rounded box: for a 100 × 100 area at the origin with corner 10,
        // halfWidth is 40. At (95, 50), dx = 5, dy = −40, outside = 5 and the last term is 0,
        // giving 10 − 5 = 5 px inside the edge.
        return corner - outside - std::min (std::max (dx, dy), 0.0f);
    };
}

Field circleDistance (juce::Point<float> centre, float radius)
{
    return [=] (float x, float y) { return radius - std::hypot (x - centre.x, y - centre.y); };
}

Field roundedEdge (Field distance, float width)
{
    // A quarter circle in profile: steep at the very edge, flat from `width` inwards.
    return [=] (float x, float y)
    {
        const auto in = juce::jlimit (0.0f, width, distance (x, y));
        // At the edge (in 0) the height is 0, and from in = width inwards it is width; with width
        // 12 and in 3, the height is √(144 − 81) ≈ 7.94.
        return std::sqrt (width * width - (width - in) * (width - in));
    };
}

Field ribsAcross (float period, float depth)
{
    // Uses absolute y, so the phase depends on position on the canvas, not on the shape.
    return [=] (float, float y) { return depth * std::sin (y * juce::MathConstants<float>::twoPi / period); };
}

Field ribsAround (juce::Point<float> centre, int count, float depth)
{
    // count whole ribs fit once around the circle, since atan2 spans one turn.
    return [=] (float x, float y) { return depth * std::sin ((float) count * std::atan2 (y - centre.y, x - centre.x)); };
}

void paintShade (juce::Graphics& g, const juce::Path& shape, const Field& height, float strength)
{
    // The light is normalised to unit length, pointing up-left and out of the surface.
    const float lightLength = std::sqrt (0.45f * 0.45f + 0.65f * 0.65f + 0.6f * 0.6f);
    const float lx = -0.45f / lightLength, ly = -0.65f / lightLength, lz = 0.6f / lightLength;

    drawLayer (g, shape, pixelsUnder (shape), [&] (int x, int y)
    {
        const auto px = (float) x + 0.5f, py = (float) y + 0.5f;
        // Central differences one pixel wide give the slope in x and y.
        const auto hx = height (px + 0.5f, py) - height (px - 0.5f, py);
        const auto hy = height (px, py + 0.5f) - height (px, py - 0.5f);

        // Lambert light on the surface normal (-hx, -hy, 1), less that of a flat surface.
        return ((lz - hx * lx - hy * ly) / std::sqrt (hx * hx + hy * hy + 1.0f) - lz) * strength;
    });
}

void paintGrain (juce::Graphics& g, const juce::Path& shape, juce::Random& random, float noise, float streak)
{
    const auto area = pixelsUnder (shape);
    float drift = 0.0f;

    drawLayer (g, shape, area, [&] (int x, int)
    {
        // A slow random walk along each row draws the fine streaks that brushing or wiping leaves.
        if (x == area.getX())
            drift = random.nextFloat() - 0.5f;

        // Damping by 0.97 each step keeps the walk near zero instead of wandering off.
        drift = drift * 0.97f + (random.nextFloat() - 0.5f) * 0.12f;
        // Speckle spans ±noise; streak scales how much of the walk shows.
        return (random.nextFloat() - 0.5f) * 2.0f * noise + drift * streak;
    });
}
}
