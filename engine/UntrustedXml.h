#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace pellax
{

// Our own state and preset documents nest two levels. The framework's element and value trees
// are recursive, so a document nested deeper than this is refused.
constexpr int maxXmlNesting = 256;

// Our elements carry at most four attributes. The framework's element walks its whole
// attribute list for each one added, so an element with more than this is refused.
constexpr int maxXmlAttributes = 256;

// Our documents are under a kilobyte: a state block or preset file larger than this is refused
// before it is read whole, so a wrong or hostile file can neither stall nor exhaust the app.
constexpr std::size_t maxUntrustedBytes = 1 << 20;

// The element tree of a well-formed XML document, for text that may come from anywhere: a
// saved-state block or a preset file. The bytes are UTF-8 whatever the document declares.
// Null when the text is not well-formed, nests deeper than maxXmlNesting, has an element with
// more than maxXmlAttributes attributes, needs an external entity or DTD (none is ever read),
// or expands its entities beyond the parser's limits.
// The tree is the one the framework's reader gives, except where XML itself prescribes
// otherwise: tabs and line ends in attribute values become spaces, and CR in CDATA a line feed.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* utf8, std::size_t numBytes);

} // namespace pellax
