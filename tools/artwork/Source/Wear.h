#pragma once

#include <juce_graphics/juce_graphics.h>

/** The marks of years of use: scratches and spots where the paint has gone. Draw them inside a clip that holds
    the surface they belong to. */
namespace pellax::wear
{
/** Faint scratches in little bunches that run the same way, as from one slide across something rough. */
void scratch (juce::Graphics& g, juce::Rectangle<float> area, int bunches, juce::Colour colour, juce::Random& random);

/** A ragged patch of bare metal where the paint has worn through, stretched along `angle`. */
void wornSpot (juce::Graphics& g, juce::Point<float> centre, float radius, float stretch, float angle,
               juce::Colour paint, juce::Random& random);
}
