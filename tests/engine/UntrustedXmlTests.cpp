/*
 * Tests parseUntrustedXml, which reads XML from a byte pointer and length and returns an element
 * tree or null. Its trees are compared with juce::parseXML on trusted text, and its refusals are
 * checked against shared tables of malformed and hostile documents. Its limits maxXmlNesting and
 * maxXmlAttributes are probed exactly at and just past their bounds. A seeded generator builds
 * random well-formed documents, and each is read by both readers for a differential comparison.
 */
#include "engine/UntrustedXml.h"
#include "tests/XmlDocuments.h"

#include <gtest/gtest.h>

namespace pellax
{
namespace
{

std::unique_ptr<juce::XmlElement> parse (const std::string& bytes)
{
    return parseUntrustedXml (bytes.data(), bytes.size());
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    // This passes the UTF-8 byte count, not the character count, so multibyte characters are
    // measured correctly.
    return parseUntrustedXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String nested (int depth, const juce::String& inner = {})
{
    // Built in one go: appending piece by piece measures the whole text each time.
    return "<R>" + juce::String::repeatedString ("<a>", depth) + inner + juce::String::repeatedString ("</a>", depth) + "</R>";
}

// The tree of trusted text, where the framework's reader is safe: the expectation.
void expectFrameworkTree (const juce::String& text, const juce::String& asRead)
{
    // The framework reader is given asRead and the untrusted reader is given text. The two texts
    // match except where a caller passes a different form for the framework.
    const auto expected = juce::parseXML (asRead);
    ASSERT_NE (expected, nullptr) << asRead;

    const auto xml = parse (text);
    ASSERT_NE (xml, nullptr) << text;
    // Passing false makes attribute order part of the comparison.
    EXPECT_TRUE (xml->isEquivalentTo (expected.get(), false)) << text << "\n" << xml->toString() << "\n" << expected->toString();
}

TEST (UntrustedXml, ReadsAnOrdinaryDocument)
{
    // The document mixes a declaration, a comment holding tags, '>' and '/>' inside attribute
    // values, an entity reference and CDATA. The text with its reference and the CDATA become
    // separate text children, giving four children in all.
    const auto xml = parse (juce::String ("<?xml version=\"1.0\"?>\n<!-- <a><a> -->\n<P x=\"a/>b\" y='>'><C/>t &lt;<![CDATA[<q>]]><D></D></P>"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "P");
    EXPECT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getStringAttribute ("x"), "a/>b");
    ASSERT_EQ (xml->getNumChildElements(), 4);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "C");
    EXPECT_EQ (xml->getChildElement (1)->getText(), "t <");
    EXPECT_EQ (xml->getChildElement (2)->getText(), "<q>");
    EXPECT_EQ (xml->getChildElement (3)->getTagName(), "D");
}

struct WellFormed : ::testing::TestWithParam<XmlFrame>
{
};

TEST_P (WellFormed, TreeIsTheFrameworks)
{
    const auto child = "<C v=\"" + juce::String (GetParam().seven) + ".5\"/>";
    expectFrameworkTree (xmlWithRoot (GetParam(), "<R", child, "</R>"), xmlWithRoot (asRead (GetParam()), "<R", child, "</R>"));
}

INSTANTIATE_TEST_SUITE_P (UntrustedXml, WellFormed, ::testing::ValuesIn (xmlFrames), [] (const auto& row) { return std::string (row.param.what); });

struct Refused : ::testing::TestWithParam<RefusedXml>
{
};

TEST_P (Refused, GivesNoTree)
{
    EXPECT_EQ (parse (withRoot (GetParam().text, "<R>", "</R>")), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Malformed, Refused, ::testing::ValuesIn (malformedXml()), [] (const auto& row) { return row.param.what; });
INSTANTIATE_TEST_SUITE_P (Hostile, Refused, ::testing::ValuesIn (hostileXml()), [] (const auto& row) { return row.param.what; });

TEST (UntrustedXml, EmptyTextIsRefused)
{
    EXPECT_EQ (parse (std::string()), nullptr);
}

TEST (UntrustedXml, NestingLimitIsExact)
{
    // The root counts as one level.
    EXPECT_NE (parse (nested (maxXmlNesting - 1)), nullptr);
    // The root plus maxXmlNesting a elements makes one level more than allowed.
    EXPECT_EQ (parse (nested (maxXmlNesting)), nullptr);

    // Elements an entity holds count where it is used.
    const auto inEntity = [] (int depth)
    {
        // Entity two holds two levels, so depth - 2 elements plus the entity reach the same depth
        // as nested (depth).
        return "<!DOCTYPE R [<!ENTITY two \"<a><a/></a>\">]>" + nested (depth - 2, "&two;");
    };
    EXPECT_NE (parse (inEntity (maxXmlNesting - 1)), nullptr);
    EXPECT_EQ (parse (inEntity (maxXmlNesting)), nullptr);
}

TEST (UntrustedXml, AttributeLimitIsExact)
{
    const auto element = [] (int attributes)
    {
        juce::String text ("<R");

        // The attributes are named a0 to a(n-1), so the last name checked is a(n-1).
        for (int i = 0; i < attributes; ++i)
            text << " a" << i << "=\"" << i << "\"";

        return text + "/>";
    };

    const auto xml = parse (element (maxXmlAttributes));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), maxXmlAttributes);
    EXPECT_EQ (xml->getAttributeName (maxXmlAttributes - 1), "a" + juce::String (maxXmlAttributes - 1));
    EXPECT_EQ (parse (element (maxXmlAttributes + 1)), nullptr);
}

TEST (UntrustedXml, ChainedEntitiesExpandWithoutOverflowingTheStack)
{
    std::string text = "<!DOCTYPE R [<!ENTITY e0 \"x\">";

    // Each entity expands to the previous one, so resolving e30000 goes 30000 references deep
    // before reaching the single "x".
    for (int i = 1; i <= 30000; ++i)
        text += "<!ENTITY e" + std::to_string (i) + " \"&e" + std::to_string (i - 1) + ";\">";

    const auto xml = parse (text + "]><R>&e30000;</R>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getAllSubText(), "x");
}

TEST (UntrustedXml, HundredThousandSiblingsKeepTheirOrder)
{
    // 50000 pairs of an empty element and text make 100000 children that alternate. The last
    // child, at index 99999, is text.
    const auto xml = parse ("<R>" + juce::String::repeatedString ("<a/>t", 50000) + "</R>");
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 100000);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "a");
    EXPECT_EQ (xml->getChildElement (99999)->getText(), "t");
}

//==============================================================================
// Random well-formed documents, in the shapes the framework's reader reads as XML does.
class DocumentGenerator
{
public:
    // A fixed seed gives the same documents on every run, so failures can be reproduced.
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
        // nextInt (size) gives an index from 0 to size - 1 into the choices.
        return juce::CharPointer_UTF8 (choices.begin()[random.nextInt ((int) choices.size())]);
    }

    juce::String space() { return pick ({ "", " ", "\n", "\r\n", "\t " }); }

    juce::String reference() { return pick ({ "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#65;", "&#x41;", "&#233;", "&#x65e5;" }); }

    // Characters from choices, with references among them where allowed.
    juce::String run (std::initializer_list<const char*> choices, bool withReferences)
    {
        juce::String text;

        // nextInt (8) makes the run between 0 and 7 pieces long.
        for (int i = random.nextInt (8); --i >= 0;)
            text << (withReferences && chance (4) ? reference() : pick (choices));

        return text;
    }

    juce::String textRun() { return run ({ "a", "Z", "0", " ", ">", "\"", "'", "\xc3\xa9", "\xe6\x97\xa5", "\n" }, true); }

    // No choice contains '-', so the "--" that is forbidden inside comments can never form. The
    // markup-like pieces must not be read as markup.
    juce::String comment() { return "<!--" + run ({ "a", " ", "&", "<", ">", "?", "<?", "&#x", "]]>", "\xc3\xa9" }, false) + "-->"; }

    // The target ends at white space or at "?>".
    juce::String instruction()
    {
        // No choice contains '?', so "?>" cannot end the instruction early.
        const auto content = run ({ " ", "a", "<", ">", "&", "-", "&#x" }, false);
        // A space is added only before content that is not empty, so an empty instruction is
        // "<?pi?>".
        return "<?pi" + (content.isEmpty() ? content : " " + content) + "?>";
    }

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
            // Appending the loop index keeps attribute names unique within an element. The value
            // may hold the other quote character, '>' and "/>", all legal inside quotes.
            text << " " << pick ({ "x", "y2", "z-z" }) << i << space() << "=" << space()
                 << quote << run ({ "a", " ", ">", "/>", quote == "\"" ? "'" : "\"", "\xc3\xa9" }, true) << quote;
        }

        text << space();

        // Depth stops at 6, and the root never closes itself because the test needs depth > 0.
        if (depth >= 6 || (depth > 0 && chance (3)))
            return text + "/>";

        text << ">";

        for (int i = random.nextInt (6); --i >= 0;)
        {
            switch (random.nextInt (5))
            {
                case 0:  text << textRun(); break;
                case 1:  text << comment(); break;
                // No choice contains ']', so "]]>" cannot form inside CDATA.
                case 2:  text << "<![CDATA[" << run ({ "a", "<", "&", "?>", "<?", "[", ">", "\xc3\xa9" }, false) << "]]>"; break;
                // The framework's reader loops for ever on an instruction followed by text.
                case 3:  text << instruction() << element (depth + 1); break;
                default: text << element (depth + 1); break;
            }
        }

        // White space may stand before the '>' of a closing tag.
        return text + "</" + name + space() + ">";
    }
};

TEST (UntrustedXml, RandomWellFormedDocumentsReadAsTheFrameworkReadsThem)
{
    DocumentGenerator generator (20261212);

    for (int i = 0; i < 400; ++i)
    {
        const auto text = generator.document();
        // Both readers get the same text.
        expectFrameworkTree (text, text);
    }
}

} // namespace
} // namespace pellax
