#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellax
{
/** The big ribbed rubber pad that the foot stamps on. */
void paintPad (juce::Graphics& g);
}
