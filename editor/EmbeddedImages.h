#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellax
{

// Decodes one of the pictures compiled into the program ("background_png", "knob_png").
// Gives an invalid image when there is no such resource or it does not decode.
juce::Image loadEmbeddedImage (const char* name);

// The knob cap shared by every knob of every editor. Each editor constructor assigns it;
// while it still holds the picture, the image cache hands the same decoded image back.
extern juce::Image knobImage;

} // namespace pellax
