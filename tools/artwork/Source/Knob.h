#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellax
{
/** The knob cap that the app turns: an orange disc with a black pointer at twelve o'clock, transparent around. */
juce::Image drawKnob();
}
