#pragma once

#include "Lettering.h"

namespace pellax
{
/** The black printing on the orange face: the jack captions and the name. */
void paintFacePrint (juce::Graphics& g, const Lettering& lettering);
}
