#include "engine/BoundedXml.h"

#include <cstring>

namespace pellax
{
namespace
{

// Skips from text (just past a '<') to the end of a tag or markup declaration. Quoted
// attribute values are skipped whole, so a '>' or "/>" inside them counts for nothing.
const char* skipTag (const char* text, bool& selfClosing)
{
    selfClosing = false;

    for (char quote = 0; *text != 0; ++text)
    {
        if (quote != 0)
        {
            if (*text == quote)
                quote = 0;
        }
        else if (*text == '"' || *text == '\'')
        {
            quote = *text;
        }
        else if (*text == '>')
        {
            selfClosing = text[-1] == '/';
            return text + 1;
        }
    }

    return text;
}

const char* skipPast (const char* text, const char* terminator)
{
    const auto* end = std::strstr (text, terminator);
    return end != nullptr ? end + std::strlen (terminator) : text + std::strlen (text);
}

bool nestsWithin (const char* text, int limit)
{
    int depth = 0;

    while ((text = std::strchr (text, '<')) != nullptr)
    {
        ++text;

        if (std::strncmp (text, "!--", 3) == 0)
            text = skipPast (text, "-->");
        else if (std::strncmp (text, "![CDATA[", 8) == 0)
            text = skipPast (text, "]]>");
        else
        {
            const auto opens = *text != '/' && *text != '?' && *text != '!';
            const auto closes = *text == '/';
            bool selfClosing = false;
            text = skipTag (text, selfClosing);

            if (opens && ! selfClosing && ++depth > limit)
                return false;

            if (closes)
                --depth;
        }
    }

    return true;
}

} // namespace

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text)
{
    if (! nestsWithin (text.toRawUTF8(), maxXmlNesting))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parseBoundedXml (const char* utf8, int numBytes)
{
    if (! juce::CharPointer_UTF8::isValidString (utf8, numBytes))
        return {};

    return parseBoundedXml (juce::String::fromUTF8 (utf8, numBytes));
}

} // namespace pellax
