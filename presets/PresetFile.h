#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pellax
{

// The preset file: one XML element whose attributes hold dist, tone, level and mode.
namespace PresetFile
{
    inline constexpr const char* extension = ".wdlpreset";

    // Writes the four current values; an older file is replaced only by a complete new one.
    bool write (const juce::AudioProcessorValueTreeState& state, const juce::File& file);

    // Applies the values found in the file. False, with nothing changed, when the file is not
    // a plain file of at most maxUntrustedBytes, cannot be read, is not well-formed XML, or its
    // root is not a preset.
    bool read (const juce::File& file, juce::AudioProcessorValueTreeState& state);
}

} // namespace pellax
