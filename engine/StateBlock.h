#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pellax
{

// Reads the framework's XML-in-a-block form (magic, stored length, UTF-8 text) with the same
// checks of the header as the framework's own reader; the text is read as untrusted XML. A block
// larger than maxUntrustedBytes is refused.
std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, int sizeInBytes);

} // namespace pellax
