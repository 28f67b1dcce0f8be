#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pellax
{

// Reads the framework's XML-in-a-block form (magic, stored length, UTF-8 text) the way the
// framework's own reader does, except that text nested too deeply for its recursive parser
// is refused instead of crashing it.
std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, int sizeInBytes);

} // namespace pellax
