#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellax
{
/** Saves the image as an 8-bit, non-interlaced PNG holding only IHDR, IDAT and IEND, then checks the bytes it
    wrote. Leaving out the optional chunks keeps the file plain and the same on every machine. Returns false, having
    said why on stderr, if anything is wrong. */
bool writePng (const juce::Image& image, const juce::File& file);
}
