#pragma once

#include "Lettering.h"

namespace pellax
{
/** The black top panel with its lamp, the knob bodies and their printed labels and scales. */
void paintPanel (juce::Graphics& g, const Lettering& lettering);
}
