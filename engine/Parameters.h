#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pellax
{

// The ids by which the processor, the editor and the presets know the five parameters.
namespace ParamIDs
{
    inline constexpr const char* dist = "dist";
    inline constexpr const char* tone = "tone";
    inline constexpr const char* level = "level";
    inline constexpr const char* mode = "mode";
    inline constexpr const char* bypass = "bypass";
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace pellax
