#include "engine/BoundedXml.h"

#include <cctype>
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

// True when "<?" follows the first '<' that may open an element. Inside an element, the
// framework's reader loops forever on a processing instruction that text follows.
bool hasInstructionAfterRootStart (const char* text)
{
    for (auto* t = std::strchr (text, '<'); t != nullptr; t = std::strchr (t + 1, '<'))
        if (t[1] != '?' && t[1] != '!')
            return std::strstr (t, "<?") != nullptr;

    return false;
}

// True when every '&' starts a whole reference: &name; &#digits; or &#xhex;. The framework's
// reader steps past the end of its text on an unfinished "&#x", and it parses as elements
// an unknown entity's "name" that starts with '<', or a DTD entity's value, without bounds.
bool referencesAreWhole (const char* text)
{
    while ((text = std::strchr (text, '&')) != nullptr)
    {
        ++text;
        const auto* start = text;

        if (*text == '#')
        {
            const auto hex = text[1] == 'x' || text[1] == 'X';
            start = text += hex ? 2 : 1;

            while (hex ? std::isxdigit ((unsigned char) *text) : std::isdigit ((unsigned char) *text))
                ++text;
        }
        else
        {
            while (std::isalnum ((unsigned char) *text) || *text == '_' || *text == '-' || *text == '.')
                ++text;
        }

        if (text == start || *text != ';')
            return false;
    }

    return true;
}

} // namespace

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();

    if (! nestsWithin (utf8, maxXmlNesting) || hasInstructionAfterRootStart (utf8)
        || std::strstr (utf8, "<!DOCTYPE") != nullptr || ! referencesAreWhole (utf8))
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
