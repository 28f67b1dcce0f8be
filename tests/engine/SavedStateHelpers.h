/*
 * Saves and restores a processor's state through memory blocks, and reads the five parameters'
 * real values, so tests can round-trip settings and compare them across processors.
 */
#pragma once

#include "engine/PellaxAudioProcessor.h"

#include <array>

namespace pellax
{

inline juce::MemoryBlock saveState (PellaxAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restoreState (PellaxAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// The five parameters' real values: dist, tone, level, mode and bypass.
using ParameterValues = std::array<float, 5>;

inline ParameterValues values (PellaxAudioProcessor& processor)
{
    ParameterValues v {};
    size_t i = 0;

    for (auto* id : { ParamIDs::dist, ParamIDs::tone, ParamIDs::level, ParamIDs::mode, ParamIDs::bypass })
        v[i++] = processor.apvts.getRawParameterValue (id)->load();

    return v;
}

} // namespace pellax
