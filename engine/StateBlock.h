#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pellax
{

// Reads the framework's XML-in-a-block form (magic, stored length, UTF-8 text) the way the
// framework's own reader does, except that text its parser cannot take safely (invalid
// UTF-8, nesting too deep for its recursion) is refused instead.
std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, int sizeInBytes);

} // namespace pellax
