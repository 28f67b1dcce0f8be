#pragma once

#include <juce_core/juce_core.h>

namespace pellax
{

// The name a typed text is saved under: the framework's legal file name (at most 128
// characters, keeping a short ending after the last dot), trimmed, and then shortened at a
// character boundary, keeping that ending, until its preset file's name fits in the 255 bytes
// that file systems allow. Empty when nothing legal is left.
juce::String presetNameFor (const juce::String& typed);

} // namespace pellax
