#include "engine/BoundedXml.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pellax
{
namespace
{

juce::String nested (int depth, const juce::String& openTag = "<a>", const juce::String& closeTag = "</a>")
{
    juce::String text;
    text.preallocateBytes ((size_t) depth * (size_t) (openTag.length() + closeTag.length()) + 32);
    text << "<ROOT>";

    for (int i = 0; i < depth; ++i)
        text << openTag;

    for (int i = 0; i < depth; ++i)
        text << closeTag;

    return text << "</ROOT>";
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

TEST (BoundedXml, RawBytesMustBeValidUtf8)
{
    const char valid[] = "<P name=\"\xc3\xa9\"/>";
    const auto xml = parseBoundedXml (valid, (int) sizeof (valid) - 1);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("name"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));

    // A lead byte whose sequence the text cuts off, a stray continuation byte.
    for (const auto* bad : { "<P><Q id=2\"\xce", "<P>\x80</P>" })
        EXPECT_EQ (parseBoundedXml (bad, (int) std::strlen (bad)), nullptr) << bad;
}

TEST (BoundedXml, NestingLimitIsExact)
{
    // The root counts as one level.
    EXPECT_NE (parseBoundedXml (nested (maxXmlNesting - 1)), nullptr);
    EXPECT_EQ (parseBoundedXml (nested (maxXmlNesting)), nullptr);
}

TEST (BoundedXml, DeepNestingIsRefusedNotCrashed)
{
    EXPECT_EQ (parseBoundedXml (nested (200000)), nullptr);

    // Quoted "/>" in every tag must not hide the depth.
    EXPECT_EQ (parseBoundedXml (nested (200000, "<a v=\"/>\">")), nullptr);
}

TEST (BoundedXml, RefusesWhatTheFrameworkParserCannotTakeSafely)
{
    const char* refused[] = {
        "<R>&#x",                                     // reads past the end of the text
        "<R>&#x41",
        "<R a=\"&amp\"/>",                              // a reference without its ';'
        "<R>&<a>&#x036;</R>",                         // an unknown entity parsed as elements
        "<!DOCTYPE R [<!ENTITY e \"<a/>\">]><R>&e;</R>",
        "<R><?" "?>X</R>",                            // loops for ever
    };

    for (const auto* text : refused)
        EXPECT_EQ (parseBoundedXml (juce::String (text)), nullptr) << text;

    const auto xml = parseBoundedXml (juce::String ("<?xml version=\"1.0\"?><R a=\"&lt;&#65;&#x42;&amp;\"/>"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("a"), "<AB&");
}

TEST (BoundedXml, SelfClosingSiblingsDoNotAddUp)
{
    juce::String text ("<R>");
    for (int i = 0; i < 10000; ++i)
        text << "<a/>";

    const auto xml = parseBoundedXml (text + "</R>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 10000);
}

} // namespace
} // namespace pellax
