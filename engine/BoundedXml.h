#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pellax
{

// The framework's XML reader (and the value tree built from it) recurse once per nesting
// level, so a file nested some twenty thousand levels deep overflows the stack. Our own state
// and preset files nest two levels; anything deeper than this is refused unparsed.
constexpr int maxXmlNesting = 256;

// parseXML for text that may come from anywhere. The text is first walked the way the
// framework's reader walks it; where the reader would step past the end of the text, loop
// for ever, nest deeper than maxXmlNesting or expand entities a document type declares, the
// result is null. Anything else gets the reader's own verdict.
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text);

// The same for raw bytes taken as UTF-8, as they are: bytes that are not valid UTF-8 reach
// the walk unchanged, which refuses them where the reader would step past the end.
std::unique_ptr<juce::XmlElement> parseBoundedXml (const char* utf8, int numBytes);

} // namespace pellax
