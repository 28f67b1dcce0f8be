#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** Light and shade for raised and sunken shapes. A shape's height is a function of the pixel position; the light
    comes from the upper left, as on the rest of the pedal. */
namespace pellax::relief
{
using Field = std::function<float (float x, float y)>;

/** Distance to the edge: positive inside, negative outside. */
Field roundedRectDistance (juce::Rectangle<float> area, float corner);
Field circleDistance (juce::Point<float> centre, float radius);

/** Height of a surface whose edge rounds down over `width` pixels, from a distance field. */
Field roundedEdge (Field distance, float width);

/** Ribs running left to right, `period` pixels apart. */
Field ribsAcross (float period, float depth);

/** Ribs running out from a centre, like the knurling on a knob. */
Field ribsAround (juce::Point<float> centre, int count, float depth);

/** Lightens the shape where its surface faces the light and darkens it where it turns away. */
void paintShade (juce::Graphics& g, const juce::Path& shape, const Field& height, float strength);

/** Faint random flecks and streaks over the shape, as fine paint or metal texture. */
void paintGrain (juce::Graphics& g, const juce::Path& shape, juce::Random& random, float noise, float streak);
}
