#include "engine/BoundedXml.h"

#include <cstring>
#include <optional>

namespace pellax
{
namespace
{

using Text = juce::String::CharPointerType;

// The reader's test for a character of a tag or attribute name.
bool isNameChar (juce::juce_wchar c)
{
    static const juce::uint32 asciiNameChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

    if (c < 160)
        return (asciiNameChars[c >> 5] & (1u << (c & 31))) != 0;

    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

// Where a string's text ends for the reader: at its first zero byte.
const char* endOf (const juce::String& text)
{
    return text.toRawUTF8() + std::strlen (text.toRawUTF8());
}

bool isContinuationByte (Text t) { return (*t.getAddress() & 0xc0) == 0x80; }

// Where the reader's indexOf would find a pattern. A search steps character by character,
// and a byte that does not continue a character starts one on every path, so the answer for
// one start holds for every later such start up to the place that search stopped: the
// searches the reader repeats from the same place cost nothing and the walk stays linear.
class Finder
{
public:
    // A string pattern stops at any character that decodes to zero, a single character only
    // at the terminator: that is how the reader's two indexOf overloads differ.
    Finder (const char* patternToFind, bool isSingleChar)
        : pattern (patternToFind), length ((int) std::strlen (patternToFind)), singleChar (isSingleChar) {}

    // The start of the first match at or after from, or null.
    const char* find (Text from)
    {
        // Stray continuation bytes are characters of their own from here, not on other paths.
        for (; isContinuationByte (from); from.getAndAdvance())
            if (const auto outcome = outcomeAt (from); outcome != Outcome::none)
                return outcome == Outcome::match ? from.getAddress() : nullptr;

        if (searchedFrom == nullptr || from.getAddress() < searchedFrom || from.getAddress() > stop)
        {
            searchedFrom = from.getAddress();
            auto outcome = outcomeAt (from);

            for (; outcome == Outcome::none; outcome = outcomeAt (from))
                from.getAndAdvance();

            stop = from.getAddress();
            match = outcome == Outcome::match ? stop : nullptr;
        }

        return match;
    }

private:
    enum class Outcome { none, match, end };

    Outcome outcomeAt (Text t) const
    {
        if (singleChar ? *t == (juce::juce_wchar) *pattern : t.compareUpTo (juce::CharPointer_ASCII (pattern), length) == 0)
            return Outcome::match;

        if (singleChar ? t.isEmpty() : *t == 0)
            return Outcome::end;

        return Outcome::none;
    }

    const char* pattern;
    int length;
    bool singleChar;
    const char* searchedFrom = nullptr;
    const char* stop = nullptr;
    const char* match = nullptr;
};

struct Verdict
{
    int depth = 0;
    bool entityLookupMisbehaves = false;
    bool refused = false;
};

// Walks text the way juce::XmlDocument reads it, step for step, without building anything,
// and refuses the input where the reader would misbehave:
//  - read past the end of its text: it steps over a character by its first byte alone,
//    whatever follows (so a cut-off or broken character can take it past the end), and over
//    whatever ends an unfinished "&#x" reference;
//  - go round a loop for ever: a processing instruction followed by text inside an element
//    is skipped, rolled back and skipped again; a quoted value's step back can return to
//    where it was;
//  - recurse deeper than maxXmlNesting elements;
//  - copy a negative number of bytes: a stray byte read as the '>' ending a document type;
//  - look an entity up in a document type that declares entities, or that is not valid
//    UTF-8: the lookup expands the references in a declared value again and again, without
//    bound (one naming itself overflows the stack), and its tokeniser, stepping two ways over
//    broken characters, copies a negative number of bytes.
// Everything else is left to the reader, whose verdict then stands.
class Walk
{
public:
    // textEnd: where the text's buffer ends, which a zero byte inside it may come before.
    Walk (Text text, const char* textEnd, Verdict& v) : input (text), end (textEnd), verdict (v) {}

    explicit Walk (const juce::String& text, Verdict& v)
        : Walk (text.getCharPointer(), endOf (text), v) {}

    void document()
    {
        if (input.isEmpty())
            return;

        skipSpace();

        // Left behind an unfinished comment, the reader may stand on a declaration.
        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
        {
            while (input.compareUpTo (juce::CharPointer_ASCII ("?>"), 2) != 0 && ! input.isEmpty())
                advance (1);

            if (input.isEmpty())
                return;

            advance (2);
            skipSpace();
        }

        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
        {
            advance (9);
            const auto dtdStart = input;

            for (int open = 1; open > 0;)
            {
                const auto c = readNextChar();

                if (outOfData)
                    return;

                open += c == '<' ? 1 : (c == '>' ? -1 : 0);
            }

            // The reader copies the declaration up to the character before this one: a stray
            // byte read as '>' has it step back before the start and copy a negative size.
            if (input - 1 < dtdStart)
                return refuse();

            // It keeps a trimmed copy, and tokenises that when it looks an entity up.
            const juce::String declaration (dtdStart, input - 1);
            const auto dtd = Walk (declaration, verdict).trimmed();

            verdict.entityLookupMisbehaves = ! dtd.has_value() || dtd->containsIgnoreCase ("<!entity")
                                          || ! juce::CharPointer_UTF8::isValidString (dtd->toRawUTF8(), (int) (endOf (*dtd) - dtd->toRawUTF8()));
        }

        element();
    }

    // The reader's String::trim, which steps over white space and back with ++ as well.
    // Nothing where its last step takes it past the end: it then copies bytes from beyond the
    // copy's end (inside its allocation), and what the copy holds is not known here.
    std::optional<juce::String> trimmed()
    {
        while (input.isWhitespace())
            advance (1);

        const auto start = input;
        input = Text (end);

        for (auto trimmedEnd = input; trimmedEnd > start;)
        {
            if (! (--trimmedEnd).isWhitespace())
            {
                input = trimmedEnd;

                if (! stepWithin (input, end))
                    return {};

                break;
            }

            input = trimmedEnd;
        }

        if (verdict.refused || input <= start)
            return juce::String();

        return juce::String (start, input);
    }

    // The reader's readNextElement: false where it gives no element.
    bool element()
    {
        skipSpace();

        if (outOfData || *input != '<')
            return false;

        advance (1);
        auto* name = nameEnd();

        if (name == input.getAddress())
        {
            skipSpace();
            name = nameEnd();

            if (name == input.getAddress())
                return false;
        }

        input = Text (name);

        for (;;)
        {
            skipSpace();
            const auto c = *input;

            if (c == '/' && at (1) == '>')
            {
                advance (2, verdict.depth > 0);
                return true;
            }

            if (c == '>')
            {
                advance (1);
                children();
                return true;
            }

            if (! isNameChar (c))
                return true;

            input = Text (nameEnd());
            skipSpace();

            if (readNextChar() != '=')
                return true;

            skipSpace();

            if (*input != '"' && *input != '\'')
                return true;

            quotedString();
        }
    }

private:
    Text input;
    const char* end;
    Verdict& verdict;
    bool outOfData = false;
    Finder commentEnd { "-->", false }, instructionEnd { "?>", false }, tagEnd { ">", true }, semicolon { ";", true };

    void refuse()
    {
        verdict.refused = true;
        input = Text (end);
    }

    // The reader's ++, refused where the character it steps over claims bytes past the end.
    static bool stepWithin (Text& t, const char* textEnd)
    {
        auto* p = t.getAddress();
        auto lead = (unsigned char) *p;
        int size = 1;

        for (unsigned char bit = 0x40; (lead & 0x80) != 0 && (lead & bit) != 0 && bit > 0x8; bit >>= 1)
            ++size;

        if (size > textEnd - p)
            return false;

        ++t;
        return true;
    }

    // Stepping past the end is harmless only where the reader reads nothing after it: the
    // last step of the root element. A step from there on reads the byte it starts at.
    void advance (int numChars, bool readsOn = true)
    {
        while (--numChars >= 0)
        {
            if (! stepWithin (input, end))
            {
                if (readsOn || numChars > 0)
                    return refuse();

                input = Text (end);
                return;
            }
        }
    }

    // The reader's input + n.
    Text ahead (int numChars)
    {
        auto t = input;

        while (--numChars >= 0)
            if (! stepWithin (t, end))
                return refuse(), input;

        return t;
    }

    // The reader's input[n].
    juce::juce_wchar at (int index) { return *ahead (index); }

    juce::juce_wchar readNextChar()
    {
        const auto c = input.getAndAdvance();

        if (c == 0)
        {
            outOfData = true;
            --input;
        }

        return c;
    }

    const char* nameEnd()
    {
        auto t = input;

        while (isNameChar (*t))
            if (! stepWithin (t, end))
                return refuse(), end;

        return t.getAddress();
    }

    // Moves past the next match, as the reader's "input += index + length" does, and
    // returns that index; -1, without moving, where there is no match.
    int skipPast (Finder& finder, int extraChars, bool readsOn = true)
    {
        auto* match = finder.find (input);

        if (match == nullptr)
            return -1;

        int index = 0;

        for (auto t = input; t.getAddress() < match; t.getAndAdvance())
            ++index;

        advance (index + extraChars, readsOn);
        return index;
    }

    // The reader's skipNextWhiteSpace.
    void skipSpace()
    {
        for (;;)
        {
            while (input.isWhitespace())
                advance (1);

            if (input.isEmpty())
            {
                outOfData = true;
                return;
            }

            if (*input != '<')
                return;

            if (at (1) == '!' && at (2) == '-' && at (3) == '-')
            {
                advance (4);

                if (skipPast (commentEnd, 3) < 0)
                {
                    outOfData = true;
                    return;
                }
            }
            else if (at (1) == '?')
            {
                advance (2);

                if (skipPast (instructionEnd, 2) < 0)
                {
                    outOfData = true;
                    return;
                }
            }
            else
            {
                return;
            }
        }
    }

    // The reader's readChildElements.
    void children()
    {
        if (++verdict.depth > maxXmlNesting)
            return refuse();

        while (! verdict.refused)
        {
            const auto before = input;
            skipSpace();

            if (outOfData)
                break;

            if (*input == '<')
            {
                const auto next = at (1);

                if (next == '/')
                {
                    skipPast (tagEnd, 1, verdict.depth > 1);
                    break;
                }

                if (next == '!' && juce::CharacterFunctions::compareUpTo (ahead (2), juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                    cdata();
                else if (! element())
                    break;
            }
            else
            {
                input = before;

                if (! text())
                    break;

                if (input == before)
                    return refuse();
            }
        }

        --verdict.depth;
    }

    void cdata()
    {
        advance (9);

        for (;;)
        {
            const auto c = *input;

            if (c == 0)
            {
                outOfData = true;
                return;
            }

            if (c == ']' && at (1) == ']' && at (2) == '>')
                return advance (3);

            advance (1);
        }
    }

    // The reader's character block: false where it gives up on the element.
    bool text()
    {
        for (;;)
        {
            const auto c = *input;

            if (c == '<')
            {
                if (! (at (1) == '!' && at (2) == '-' && at (3) == '-'))
                    return true;

                advance (4);

                if (skipPast (commentEnd, 3) < 0)
                {
                    outOfData = true;
                    return false;
                }
            }
            else if (c == 0)
            {
                outOfData = true;
                return false;
            }
            else if (c == '&')
            {
                const auto entity = reference();

                // The reader parses a looked-up name that starts with '<' as elements.
                if (entity.startsWithChar ('<') && entity[1] != 0)
                {
                    Walk inner (entity, verdict);

                    while (inner.element())
                    {}
                }

                if (verdict.refused)
                    return false;
            }
            else
            {
                for (;; advance (1))
                {
                    const auto next = *input;

                    // The reader looks one character past a carriage return.
                    if (next == '\r')
                        at (1);

                    if (next == '<' || next == '&')
                        break;

                    if (next == 0)
                    {
                        outOfData = true;
                        return false;
                    }
                }
            }
        }
    }

    // The reader's readQuotedString. Its step back after each character goes back over stray
    // continuation bytes too, so it can come back to where it was: a loop that never ends,
    // caught here the moment a position repeats (Brent's cycle check: a position is kept and
    // renewed after 1, 2, 4... rounds).
    void quotedString()
    {
        const auto quote = readNextChar();
        const char* kept = nullptr;

        for (int round = 0, renewal = 1; ! outOfData; ++round)
        {
            if (input.getAddress() == kept)
                return refuse();

            if (round == renewal - 1)
            {
                kept = input.getAddress();
                renewal *= 2;
                round = -1;
            }

            const auto c = readNextChar();

            if (c == quote)
                break;

            --input;

            if (c == '&')
            {
                reference();
                continue;
            }

            for (;; advance (1))
            {
                const auto character = *input;

                if (character == quote)
                    return advance (1);

                if (character == '&')
                    break;

                if (character == 0)
                {
                    outOfData = true;
                    break;
                }
            }
        }
    }

    // The reader's readEntity. Returns the name of an entity it looks up, which is what the
    // reader expands such a name to when no declaration matches.
    juce::String reference()
    {
        advance (1);

        for (auto* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = (int) std::strlen (named);

            if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (named), length) == 0)
            {
                advance (length);
                return {};
            }
        }

        if (*input == '#')
        {
            advance (1);

            if (*input == 'x' || *input == 'X')
            {
                advance (1);

                for (int numChars = 0; at (0) != ';'; advance (1))
                    if (juce::CharacterFunctions::getHexDigitValue (*input) < 0 || ++numChars > 8)
                        break;

                // Whatever ended the digits is stepped over, the terminator included.
                advance (1);
            }
            else if (*input >= '0' && *input <= '9')
            {
                for (int numChars = 0;; advance (1))
                {
                    const auto c = *input;

                    if (c == 0)
                        return {};

                    if (c == ';' || ++numChars > 12)
                        break;
                }

                advance (1);
            }

            return {};
        }

        const auto nameStart = input;
        const auto nameLength = skipPast (semicolon, 1);

        if (nameLength < 0)
        {
            outOfData = true;
            return {};
        }

        if (verdict.entityLookupMisbehaves)
            refuse();

        if (verdict.refused)
            return {};

        return juce::String (nameStart, (size_t) nameLength);
    }
};

std::unique_ptr<juce::XmlElement> parseWalked (const juce::String& text, const char* end)
{
    Verdict verdict;
    Walk (text.getCharPointer(), end, verdict).document();

    if (verdict.refused)
        return {};

    return juce::parseXML (text);
}

} // namespace

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text)
{
    // How far the buffer goes past a zero byte inside it is not known: the text ends there.
    return parseWalked (text, endOf (text));
}

std::unique_ptr<juce::XmlElement> parseBoundedXml (const char* utf8, int numBytes)
{
    // The bytes as they are, as the framework's own block reader takes them.
    const juce::String text (juce::CharPointer_UTF8 (utf8), juce::CharPointer_UTF8 (utf8 + juce::jmax (0, numBytes)));
    return parseWalked (text, text.toRawUTF8() + (text.isEmpty() ? 0 : numBytes));
}

} // namespace pellax
