#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pellax
{

// Reads the framework's XML-in-a-block form (magic, stored length, UTF-8 text) the way the
// framework's own reader does, except that text its parser cannot take safely (text that
// would take it past the end, into an endless loop or too deep a recursion) is refused instead.
std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, int sizeInBytes);

} // namespace pellax
