#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pellax
{
/** Turns text into outlines in the pedal's bold sans, loaded from the font file itself so every machine draws the
    same letters. */
class Lettering
{
public:
    enum class Style { upright, slanted };

    /** Throws std::runtime_error if the font files are missing. */
    Lettering();

    /** One line of text whose capitals are capHeight tall, centred on (0, 0): the ink horizontally, the capitals
        vertically. */
    juce::Path line (const juce::String& text, float capHeight, Style style = Style::upright, float tracking = 0.0f) const;

private:
    juce::Typeface::Ptr upright, slanted;
};

/** The same path moved by (x, y). */
juce::Path moved (juce::Path path, float x, float y);
}
