#include "engine/BoundedXml.h"
#include "tests/XmlDocuments.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pellax
{
namespace
{

juce::String nested (int depth, const juce::String& openTag = "<a>", const juce::String& closeTag = "</a>")
{
    // Built in one go: appending piece by piece measures the whole text each time.
    return "<ROOT>" + juce::String::repeatedString (openTag, depth) + juce::String::repeatedString (closeTag, depth) + "</ROOT>";
}

std::unique_ptr<juce::XmlElement> parseBytes (const std::string& bytes)
{
    return parseBoundedXml (bytes.data(), (int) bytes.size());
}

// The guard hands the text on: the result is the reader's own, null or the same tree.
void expectReaderVerdict (const juce::String& text)
{
    const auto expected = juce::parseXML (text);
    const auto xml = parseBoundedXml (text);

    ASSERT_EQ (xml == nullptr, expected == nullptr) << text;

    if (xml != nullptr)
    {
        EXPECT_TRUE (xml->isEquivalentTo (expected.get(), false)) << text;
    }
}

TEST (BoundedXml, ParsesOrdinaryDocuments)
{
    const auto xml = parseBoundedXml ("<?xml version=\"1.0\"?>\n<!-- <a><a> -->\n<P x=\"a/>b\" y='>'><C/><![CDATA[<q><q>]]><D></D></P>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "P");
    EXPECT_NE (xml->getChildByName ("C"), nullptr);
    EXPECT_NE (xml->getChildByName ("D"), nullptr);
    EXPECT_EQ (xml->getStringAttribute ("x"), "a/>b");
}

TEST (BoundedXml, RefusesMalformedText)
{
    EXPECT_EQ (parseBoundedXml ("<P><C></P>"), nullptr);
    EXPECT_EQ (parseBoundedXml (juce::String()), nullptr);
}

TEST (BoundedXml, WellFormedFramesReachTheReader)
{
    for (const auto& frame : xmlFrames)
    {
        const auto text = xmlWithRoot (frame, "<R", "<C v=\"" + juce::String (frame.seven) + "\"/>", "</R>");
        ASSERT_NE (juce::parseXML (text), nullptr) << frame.what;
        expectReaderVerdict (text);
    }
}

// Odd or broken, but nothing the reader cannot take: its verdict stands.
TEST (BoundedXml, HarmlessOddTextIsLeftToTheReader)
{
    const char* texts[] = {
        "<R a=\"&amp\"/>",                                // no ';' anywhere: '&' taken as it is
        "<R>&unknown; &<a b='1'/>;</R>",                  // unknown names: text, or elements
        "<R/>&#x",                                        // the reader stops after the root
        "<R>&#xZ;&#12345678901234;&#;</R>",               // illegal references, skipped
        "<!DOCTYPE R [<!ENTITY e \"x\">]><R a=\"&lt;\">&amp;</R>", // declared but never used
        "<!DOCTYPE R SYSTEM \"r.dtd\"><R>&e;</R>",        // nothing declares e
        "<R><?pi?></R>",                                  // an instruction before the end tag
        "<R><?pi?><![CDATA[x]]><?pi?><C/></R>",
        "<R> <!-- c --> text</R>",
        "<R><!-- unterminated </R>",
        "<R><?unterminated </R>",
        "<R><![CDATA[unterminated</R>",
        "<R a=\"unterminated/>",
        "< R/>",
        "<>",
        "<R></R></R>",
    };

    for (const auto* text : texts)
        expectReaderVerdict (text);
}

TEST (BoundedXml, BrokenUtf8IsLeftToTheReaderWhereItStaysInside)
{
    const char valid[] = "<P name=\"\xc3\xa9\"/>";
    const auto xml = parseBoundedXml (valid, (int) sizeof (valid) - 1);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("name"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));

    // A stray continuation byte, a lead byte cut short by markup, bytes after the root, and
    // a cut-off character read as the root end tag's '>': the last step lands past the end,
    // but nothing reads there.
    for (const std::string bytes : { "<P>\x80</P>", "<P a=\"\xc3\">\xe6<C/></P>", "<P/>\xce", "<P></\xe0\xbe" })
    {
        const auto text = juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
        const auto expected = juce::parseXML (text);
        const auto fromBytes = parseBytes (bytes);
        ASSERT_EQ (fromBytes == nullptr, expected == nullptr) << bytes;

        if (fromBytes != nullptr)
        {
            EXPECT_TRUE (fromBytes->isEquivalentTo (expected.get(), false)) << bytes;
        }
    }
}

struct DangerousCase : ::testing::TestWithParam<DangerousXml>
{
};

TEST_P (DangerousCase, IsRefused)
{
    EXPECT_EQ (parseBytes (withRoot (GetParam().text, "<R>", "</R>")), nullptr);
}

INSTANTIATE_TEST_SUITE_P (BoundedXml, DangerousCase, ::testing::ValuesIn (dangerousXml()),
                          [] (const auto& row) { return row.param.what; });

TEST (BoundedXml, NestingLimitIsExact)
{
    // The root counts as one level.
    EXPECT_NE (parseBoundedXml (nested (maxXmlNesting - 1)), nullptr);
    EXPECT_EQ (parseBoundedXml (nested (maxXmlNesting)), nullptr);

    // Elements an unknown entity's name holds nest inside the element that names it.
    const auto inEntity = [] (int depth)
    {
        return "<R>&" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth) + ";</R>";
    };
    EXPECT_NE (parseBoundedXml (inEntity (maxXmlNesting - 1)), nullptr);
    EXPECT_EQ (parseBoundedXml (inEntity (maxXmlNesting)), nullptr);
}

TEST (BoundedXml, DeepNestingIsRefusedNotCrashed)
{
    EXPECT_EQ (parseBoundedXml (nested (200000)), nullptr);

    // Quoted "/>" in every tag must not hide the depth.
    EXPECT_EQ (parseBoundedXml (nested (200000, "<a v=\"/>\">")), nullptr);
}

TEST (BoundedXml, ReferencesResolve)
{
    const auto xml = parseBoundedXml (juce::String ("<?xml version=\"1.0\"?><R a=\"&lt;&#65;&#x42;&amp;\"/>"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("a"), "<AB&");
}

TEST (BoundedXml, SelfClosingSiblingsDoNotAddUp)
{
    const auto xml = parseBoundedXml ("<R>" + juce::String::repeatedString ("<a/>", 10000) + "</R>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 10000);
}

//==============================================================================
// Random well-formed documents built from the grammar the reader knows.
class DocumentGenerator
{
public:
    explicit DocumentGenerator (juce::int64 seed) : random (seed) {}

    juce::String document()
    {
        juce::String text;

        if (chance (2))
            text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << space();

        text << misc();

        if (chance (3))
            text << "<!DOCTYPE root [<!ELEMENT root ANY><!ATTLIST root a CDATA \"x\"><!ENTITY e \"<a/>\">]>" << space();

        return text << misc() << element (0) << misc();
    }

private:
    juce::Random random;

    bool chance (int oneIn) { return random.nextInt (oneIn) == 0; }

    juce::String pick (std::initializer_list<const char*> choices)
    {
        return juce::CharPointer_UTF8 (choices.begin()[random.nextInt ((int) choices.size())]);
    }

    juce::String space() { return pick ({ "", " ", "\n", "\r\n", "\t " }); }

    juce::String reference() { return pick ({ "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#65;", "&#x41;", "&#233;", "&#x65e5;" }); }

    // Characters from choices, with references among them where allowed.
    juce::String run (std::initializer_list<const char*> choices, bool withReferences)
    {
        juce::String text;

        for (int i = random.nextInt (8); --i >= 0;)
            text << (withReferences && chance (4) ? reference() : pick (choices));

        return text;
    }

    juce::String textRun() { return run ({ "a", "Z", "0", " ", ">", "\"", "'", "\xc3\xa9", "\xe6\x97\xa5", "\n" }, true); }

    juce::String comment() { return "<!--" + run ({ "a", " ", "&", "<", ">", "?", "<?", "&#x", "]]>", "\xc3\xa9" }, false) + "-->"; }

    juce::String instruction() { return "<?pi" + run ({ " ", "a", "<", ">", "&", "-", "&#x" }, false) + "?>"; }

    // Comments, instructions and white space, as may stand outside the root.
    juce::String misc()
    {
        juce::String text;

        for (int i = random.nextInt (3); --i >= 0;)
            text << space() << (chance (2) ? comment() : instruction()) << space();

        return text;
    }

    juce::String element (int depth)
    {
        const auto name = pick ({ "root", "a", "B", "c-d", "e.f", "g_1", "h:i" });
        juce::String text ("<" + name);

        for (int i = random.nextInt (4); --i >= 0;)
        {
            const auto quote = pick ({ "\"", "'" });
            text << " " << pick ({ "x", "y2", "z-z" }) << i << space() << "=" << space()
                 << quote << run ({ "a", " ", ">", "/>", quote == "\"" ? "'" : "\"", "\xc3\xa9" }, true) << quote;
        }

        text << space();

        if (depth >= 6 || (depth > 0 && chance (3)))
            return text + "/>";

        text << ">";

        for (int i = random.nextInt (6); --i >= 0;)
        {
            switch (random.nextInt (5))
            {
                case 0:  text << textRun(); break;
                case 1:  text << comment(); break;
                case 2:  text << "<![CDATA[" << run ({ "a", "<", "&", "?>", "<?", "[", ">", "\xc3\xa9" }, false) << "]]>"; break;
                // Inside an element an instruction must be followed by markup: followed by
                // text, the reader loops for ever.
                case 3:  text << instruction() << element (depth + 1); break;
                default: text << element (depth + 1); break;
            }
        }

        return text + "</" + name + space() + ">";
    }
};

TEST (BoundedXml, RandomWellFormedDocumentsParseAsTheReaderParsesThem)
{
    DocumentGenerator generator (20261212);

    for (int i = 0; i < 400; ++i)
    {
        const auto text = generator.document();
        const auto expected = juce::parseXML (text);
        ASSERT_NE (expected, nullptr) << text;

        const auto xml = parseBoundedXml (text);
        ASSERT_NE (xml, nullptr) << text;
        EXPECT_TRUE (xml->isEquivalentTo (expected.get(), false)) << text;
    }
}

} // namespace
} // namespace pellax
