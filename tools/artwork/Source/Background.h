#pragma once

#include "Lettering.h"

namespace pellax
{
/** The whole pedal seen from above on black, without the parts the app draws live: knob caps, lamp light and
    version text. */
juce::Image drawBackground (const Lettering& lettering);
}
