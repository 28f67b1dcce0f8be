#pragma once

#include <juce_graphics/juce_graphics.h>

/** The orange metal box: its body, the band below the panel, the jacks in its sides and its corner screws. */
namespace pellax
{
inline const juce::Colour orangePaint { 0xffe0661a };

juce::Path bodyOutline();

void paintEnclosure (juce::Graphics& g);

/** Scratches and chipped paint; drawn after the printing so that the letters wear with the paint. */
void paintEnclosureWear (juce::Graphics& g);

void paintCornerScrews (juce::Graphics& g);
}
