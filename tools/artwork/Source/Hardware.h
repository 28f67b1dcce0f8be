#pragma once

#include <juce_graphics/juce_graphics.h>

/** The plated metal fittings: screws, jack sockets and the lamp's bezel and lens. */
namespace pellax::hardware
{
/** A cross-head screw seen from above, its slot turned by `angle`. */
void paintScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float angle);

/** A jack socket seen from above, sticking out of the side wall: washer, nut and threaded sleeve. `area` runs
    from the sleeve's tip to a little inside the wall. */
void paintJack (juce::Graphics& g, juce::Rectangle<float> area, bool pointsLeft);

/** The lamp while it is off: a dark red lens in a bright bezel. */
void paintLamp (juce::Graphics& g, juce::Point<float> centre, float lensRadius);
}
