#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pellax
{

// The framework's XML reader (and the value tree built from it) recurse once per nesting
// level, so a file nested some ten thousand levels deep overflows the stack. Our own state
// and preset files nest two levels; anything deeper than this is refused unparsed.
constexpr int maxXmlNesting = 256;

// parseXML for text that may come from anywhere: null when the text is not well-formed XML
// or nests deeper than maxXmlNesting.
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text);

// The same for raw bytes read as UTF-8. Bytes that are not valid UTF-8 are refused before
// they become a string: the framework's parser reads past the end of a truncated sequence.
std::unique_ptr<juce::XmlElement> parseBoundedXml (const char* utf8, int numBytes);

} // namespace pellax
