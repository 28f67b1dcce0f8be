#include "engine/UntrustedXml.h"

// Debian's expat is built with DTD support; its header declares the entity amplification
// controls only when told so.
#define XML_DTD 1
#include <expat.h>

#include <climits>
#include <string>
#include <vector>

namespace pellax
{
namespace
{

// Expat checks the amplification of entity expansions only after this much output (its own
// default is 8 MiB). Our documents are under a kilobyte, and a bomb is refused sooner.
constexpr unsigned long long amplificationCheckAfterBytes = 256 * 1024;

// Builds the element tree from expat's events, without recursion. Text runs follow the
// framework's reader: comments do not split them, elements, CDATA sections and processing
// instructions do, and a run of white space only is dropped.
class TreeBuilder
{
public:
    explicit TreeBuilder (XML_Parser p) : parser (p)
    {
        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetCharacterDataHandler (parser, characterData);
        XML_SetCdataSectionHandler (parser, startCdata, endCdata);
        XML_SetProcessingInstructionHandler (parser, instruction);

        // An undeclared entity, one that needs an external file, and a document whose DTD
        // lies outside it are refused: expat reads no file, and we guess no content.
        XML_SetSkippedEntityHandler (parser, skippedEntity);
        XML_SetExternalEntityRefHandler (parser, externalEntity);
        XML_SetNotStandaloneHandler (parser, notStandalone);
    }

    std::unique_ptr<juce::XmlElement> takeRoot() { return std::move (root); }

private:
    // An element still open, with its children so far. They are linked into it only at its
    // end tag, each in front of the next: appending one by one walks the whole list each time.
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    XML_Parser parser;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    std::string text; // the text run read so far: empty outside the root
    bool stopped = false;

    static TreeBuilder& of (void* userData) { return *static_cast<TreeBuilder*> (userData); }

    static juce::String fromUtf8 (const XML_Char* s) { return juce::String (juce::CharPointer_UTF8 (s)); }

    void refuse()
    {
        stopped = true;
        XML_StopParser (parser, XML_FALSE);
    }

    void addChild (std::unique_ptr<juce::XmlElement> child) { open.back().children.push_back (std::move (child)); }

    void addText (bool evenIfBlank)
    {
        const auto run = juce::String::fromUTF8 (text.data(), (int) text.size());
        text.clear();

        if (evenIfBlank || run.containsNonWhitespaceChars())
            addChild (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (run)));
    }

    void endTextRun()
    {
        if (! text.empty())
            addText (false);
    }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& builder = of (userData);

        if (builder.stopped)
            return;

        const auto specified = XML_GetSpecifiedAttributeCount (builder.parser);

        if ((int) builder.open.size() >= maxXmlNesting || specified > 2 * maxXmlAttributes)
            return builder.refuse();

        builder.endTextRun();
        auto element = std::make_unique<juce::XmlElement> (fromUtf8 (name));

        // Only what the start tag writes: defaults from the document type follow.
        for (int i = 0; i < specified; i += 2)
            element->setAttribute (juce::Identifier (fromUtf8 (attributes[i])), fromUtf8 (attributes[i + 1]));

        builder.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& builder = of (userData);

        if (builder.stopped)
            return;

        builder.endTextRun();
        auto closed = std::move (builder.open.back());
        builder.open.pop_back();

        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        if (builder.open.empty())
            builder.root = std::move (closed.element);
        else
            builder.addChild (std::move (closed.element));
    }

    static void XMLCALL characterData (void* userData, const XML_Char* s, int length)
    {
        auto& builder = of (userData);

        if (! builder.stopped)
            builder.text.append (s, (size_t) length);
    }

    static void XMLCALL startCdata (void* userData)
    {
        auto& builder = of (userData);

        if (! builder.stopped)
            builder.endTextRun();
    }

    // A CDATA section is a text element of its own, even when empty.
    static void XMLCALL endCdata (void* userData)
    {
        auto& builder = of (userData);

        if (! builder.stopped)
            builder.addText (true);
    }

    static void XMLCALL instruction (void* userData, const XML_Char*, const XML_Char*)
    {
        auto& builder = of (userData);

        if (! builder.stopped)
            builder.endTextRun();
    }

    static void XMLCALL skippedEntity (void* userData, const XML_Char*, int) { of (userData).refuse(); }

    static int XMLCALL externalEntity (XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        return XML_STATUS_ERROR;
    }

    static int XMLCALL notStandalone (void*) { return XML_STATUS_ERROR; }
};

} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* utf8, std::size_t numBytes)
{
    if (numBytes > (std::size_t) INT_MAX)
        return {};

    // The text is already decoded: the encoding a document declares is overridden.
    const std::unique_ptr<XML_ParserStruct, decltype (&XML_ParserFree)> parser (XML_ParserCreate ("UTF-8"), XML_ParserFree);

    if (parser == nullptr)
        return {};

    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionActivationThreshold (parser.get(), amplificationCheckAfterBytes);

    TreeBuilder builder (parser.get());

    if (XML_Parse (parser.get(), utf8, (int) numBytes, XML_TRUE) != XML_STATUS_OK)
        return {};

    return builder.takeRoot();
}

} // namespace pellax
