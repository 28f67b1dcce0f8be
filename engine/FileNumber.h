#pragma once

#include <juce_core/juce_core.h>

namespace pellax
{

// Numbers in preset files and saved states arrive as text. The framework's readers have
// undefined behaviour on some of it (an exponent too long for an int, an int out of
// range), and its double reader differs between systems, so every such number is read
// through here instead.
namespace FileNumber
{
    // What String::getDoubleValue gives where it reduces the text to 18 digits for strtod
    // (everywhere but MinGW), to the bit, on every system. An exponent beyond int reads as
    // the number it writes: +-infinity or +-0 (zero for a mantissa of zeros).
    double readDouble (const juce::String& text);

    // What String::getIntValue gives wherever it is defined, i.e. for any int; a number
    // beyond int reads as the nearest int.
    int readInt (const juce::String& text);
}

} // namespace pellax
