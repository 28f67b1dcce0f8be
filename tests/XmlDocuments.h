#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace pellax
{

// Well-formed documents, as pieces around a root element whose dist is seven and a half.
// Every loading path must apply the value in all of them. Where XML reads a piece otherwise
// than the framework's reader, the "as read" piece is what XML makes of it.
struct XmlFrame
{
    const char* what;
    const char* before = "";     // ahead of the root element
    const char* attributes = ""; // more attributes in the root's start tag
    const char* inside = "";     // content of the root ahead of anything else
    const char* after = "";      // behind the root element
    const char* seven = "7";     // the seven of dist="7.5"
    const char* attributesAsRead = nullptr; // null: as written
    const char* insideAsRead = nullptr;     // null: as written
};

inline const XmlFrame xmlFrames[] {
    { "Bare" },
    { "CommentWithAmpersandAheadOfRoot", "<!-- R&D, v2 -->" },
    { "DoctypeAheadOfRoot", "<!DOCTYPE BRINDLEX_PRESET>" },
    { "DoctypeWithInternalSubset", "<!DOCTYPE R [<!ELEMENT R ANY><!ATTLIST R a CDATA \"&lt;&gt;\"><!ENTITY e \"x\">]>\n" },
    { "DefaultsOfTheDoctypeNotApplied", "<!DOCTYPE R [<!ATTLIST R extra CDATA \"x\"><!ATTLIST C extra CDATA \"x\" v CDATA \"1\">]>" },
    { "ExternalDoctypeOfAStandaloneDocumentNotRead", "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE R SYSTEM \"missing.dtd\">" },
    { "DeclaredEntityInValue", "<!DOCTYPE R [<!ENTITY seven \"7\">]>", "", "", "", "&seven;" },
    { "CdataHoldingMarkupCharacters", "", "", "<![CDATA[a & b <? c]]>" },
    { "CarriageReturnsInCdata", "", "", "<![CDATA[a\r\nb\rc]]>", "", "7", nullptr, "<![CDATA[a\nb\nc]]>" },
    { "InstructionAfterRoot", "", "", "", "<?done after?>" },
    { "InstructionOpenerInComments", "<!-- <? -->", "", "<!-- &#x <? -->" },
    { "XmlDeclaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" },
    { "OtherEncodingDeclared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", " name=\"\xc3\xa9t\xc3\xa9\"" },
    { "InstructionsAheadOfRoot", "<?xml version=\"1.0\"?><?style sheet?>\n" },
    { "InstructionInsideRootAheadOfElement", "", "", "<?pi inside?><!-- c --><X/>" },
    { "InstructionInsideRootAheadOfText", "", "", "<?note x?>T", "", "7", nullptr, "T" },
    { "InstructionBetweenTextRuns", "", "", " text <?pi?><!-- c -->more", "", "7", nullptr, " text <![CDATA[more]]>" },
    { "CommentsEverywhere", "<!-- a -->\n", "", "<!-- b -->", "\n<!-- c -->" },
    { "CommentsInsideTextRuns", "", "", "a<!-- b -->c<!-- d --> <![CDATA[]]><!-- e -->  " },
    { "DecimalCharacterReference", "", "", "", "", "&#55;" },
    { "HexCharacterReference", "", "", "", "", "&#x37;" },
    { "NamedEntities", "", " note=\"&lt;&gt;&amp;&quot;&apos;\"", "&lt;a&gt; &amp; &quot;&apos;" },
    { "QuotedAngleBrackets", "", " a='>' b=\"/>\" c='x>y&lt;z' d=\"'\"" },
    { "WhitespaceVariants", "\r\n\t ", " note \t=\r\n 'x' ", "\r\n", "\n\n" },
    { "TabsAndLineEndsInAttributeValues", "", " note=\"a\tb\r\nc\nd\re\" ref=\"&#9;&#10;\"", "", "", "7",
      " note=\"a b c d e\" ref=\"&#9;&#10;\"" },
    { "TextWithUnicode", "", " name=\"\xc3\xa9t\xc3\xa9\"", "gr\xc3\xbc\xc3\x9f \xe6\x97\xa5 &#233;" },
};

// The frame as the framework's reader must read it to give the tree XML gives.
inline XmlFrame asRead (XmlFrame frame)
{
    frame.attributes = frame.attributesAsRead != nullptr ? frame.attributesAsRead : frame.attributes;
    frame.inside = frame.insideAsRead != nullptr ? frame.insideAsRead : frame.inside;
    return frame;
}

// A root element around a document's own content, open and close.
inline juce::String xmlWithRoot (const XmlFrame& frame, const juce::String& open, const juce::String& content, const juce::String& close)
{
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
    return utf8 (frame.before) + open + utf8 (frame.attributes) + ">" + utf8 (frame.inside) + content + close + utf8 (frame.after);
}

// Documents that must load nothing, each named for what it holds. <ROOT> and </ROOT> stand
// for the root element's start tag with content that would change a value, and its end tag,
// so that every loading path sees its own root.
struct RefusedXml
{
    std::string what;
    std::string text; // bytes, not always valid UTF-8
};

inline std::string repeated (const std::string& piece, int times)
{
    std::string text;
    text.reserve (piece.size() * (size_t) times);

    for (int i = 0; i < times; ++i)
        text += piece;

    return text;
}

// Not well-formed, whether read as UTF-8 or decoded as a preset file is.
inline std::vector<RefusedXml> malformedXml()
{
    return {
        { "EndTagMissing", "<ROOT><a b=\"1\"/>" },
        { "EndTagOfAnotherName", "<ROOT><a></b></ROOT>" },
        { "RootEndTagOfAnotherName", "<ROOT></OTHER>" },
        { "EndTagTooMany", "<ROOT></ROOT></ROOT>" },
        { "TextAfterRoot", "<ROOT></ROOT>T" },
        { "SecondRoot", "<ROOT></ROOT><ROOT></ROOT>" },
        { "UndeclaredEntity", "<ROOT>&e;</ROOT>" },
        { "UndeclaredEntityInValue", "<ROOT><a b=\"&e;\"/></ROOT>" },
        { "EntityNamingAnUndeclaredEntity", "<!DOCTYPE R [<!ENTITY a \"&xa;\">]><ROOT>&a;</ROOT>" },
        { "PredefinedEntityInOtherCase", "<ROOT>&AMP;</ROOT>" },
        { "AmpersandWithoutReference", "<ROOT><a b=\"&amp\"/></ROOT>" },
        { "UnquotedValue", "<ROOT><a b=8/></ROOT>" },
        { "LessThanInValue", "<ROOT><a b=\"<\"/></ROOT>" },
        { "DuplicateAttribute", "<ROOT><a b=\"1\" b=\"2\"/></ROOT>" },
        { "SpaceAheadOfTagName", "<ROOT>< a/></ROOT>" },
        { "InstructionTargetRunningIntoMarkup", "<ROOT><?pi<a/>?></ROOT>" },
        { "UnterminatedComment", "<ROOT><!-- c </ROOT>" },
        { "UnterminatedCdata", "<ROOT><![CDATA[x</ROOT>" },
        { "UnterminatedValue", "<ROOT><a b=\"1/></ROOT>" },
        { "NulCharacterReference", "<ROOT>&#0;</ROOT>" },
        { "SurrogateCharacterReference", "<ROOT>&#xD800;</ROOT>" },
        { "IllegalReferences", "<ROOT>&#xZ;&#12345678901234;&#;</ROOT>" },
        { "UnfinishedHexReference", "<ROOT>&#x4" },
        { "UnfinishedHexReferenceInValue", "<ROOT><a bcd=\"&#x" },
        { "UnknownEntityHoldingElements", "<ROOT>&<a>&#x036;</ROOT>" },
        { "UnknownEntityHoldingAnInstruction", "<ROOT>&<a><?p?>x;</ROOT>" },
        { "UnknownEntityHoldingDeepNesting", "<ROOT>&" + repeated ("<a>", 30000) + ";</ROOT>" },
        { "CharacterCutOffByTheEnd", "<ROOT>x\xce" },
        { "CharacterCutOffInValue", "<ROOT><Q id=2\"\xce" },
        { "BrokenCharacterInComment", "<ROOT><!--\xc3-->" },
        { "StrayContinuationByte", "<ROOT><a>\x80</b></ROOT>" },
        { "SpaceLikeBrokenCharacterInDoctype", "<!DOCTYPE \xe0\x89><ROOT></ROOT>" },
        { "StrayByteAsDoctypeEnd", "<!DOCTYPE\xbe><ROOT></ROOT>" },
        { "DeclarationAfterUnfinishedComment", "<!--<?xml \xce" },
        { "StrayBytesInValueReference", "<ROOT><a b=\"&\xa3\xa1\"/></ROOT>" },
        { "DeclarationAfterWhiteSpace", "\n<?xml version=\"1.0\"?><ROOT></ROOT>" },
        { "NotXml", "dist=7.5 <ROOT></ROOT>" },
    };
}

// Documents made to do harm: refused quickly, whatever the parser would otherwise spend.
inline std::vector<RefusedXml> hostileXml()
{
    std::string laughs = "<!DOCTYPE R [<!ENTITY l0 \"lollollollol\">";

    for (int i = 1; i <= 10; ++i)
        laughs += "<!ENTITY l" + std::to_string (i) + " \"" + repeated ("&l" + std::to_string (i - 1) + ";", 10) + "\">";

    const auto big = "<!DOCTYPE R [<!ENTITY big \"" + repeated ("x", 50000) + "\">]>";
    std::string attributes;

    for (int i = 0; i < 100000; ++i)
        attributes += " a" + std::to_string (i) + "=\"1\"";

    return {
        { "BillionLaughs", laughs + "]><ROOT>&l10;</ROOT>" },
        { "QuadraticBlowUp", big + "<ROOT>" + repeated ("&big;", 50000) + "</ROOT>" },
        { "QuadraticBlowUpInValue", big + "<ROOT><a b=\"" + repeated ("&big;", 50000) + "\"/></ROOT>" },
        { "RecursiveEntities", "<!DOCTYPE R [<!ENTITY a \"x&b;\"><!ENTITY b \"&a;\">]><ROOT>&a;</ROOT>" },
        { "ExternalEntityNamingAFile", "<!DOCTYPE R [<!ENTITY x SYSTEM \"/etc/hostname\">]><ROOT>&x;</ROOT>" },
        { "ExternalEntityInValue", "<!DOCTYPE R [<!ENTITY x SYSTEM \"/etc/hostname\">]><ROOT><a b=\"&x;\"/></ROOT>" },
        { "ExternalDoctypeNeededForAnEntity", "<!DOCTYPE R SYSTEM \"/etc/hostname\"><ROOT>&e;</ROOT>" },
        { "ExternalDoctypeNeededForAnEntityInValue", "<!DOCTYPE R SYSTEM \"r.dtd\"><ROOT><a b=\"&e;\"/></ROOT>" },
        { "ParameterEntityNamingAFile", "<!DOCTYPE R [<!ENTITY % p SYSTEM \"/etc/hostname\"> %p;]><ROOT></ROOT>" },
        { "ParameterEntityDeclaringAnEntity", "<!DOCTYPE R [<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]><ROOT>&e;</ROOT>" },
        { "BrokenCharactersInDoctypeAheadOfEntity", "<!DOCTYPE PARAMS [\xe1" "a\x89 a]><ROOT>&e;</ROOT>" },
        { "NestedHundredThousandLevels", "<ROOT>" + repeated ("<a>", 100000) + repeated ("</a>", 100000) + "</ROOT>" },
        { "HundredThousandAttributes", "<ROOT><a" + attributes + "/></ROOT>" },
    };
}

// The text with ROOT replaced: open is the root's start tag with its content, close its end tag.
inline std::string withRoot (std::string text, const std::string& open, const std::string& close)
{
    for (auto [from, to] : { std::pair<std::string, std::string> { "<ROOT>", open }, { "</ROOT>", close } })
        for (auto at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
            text.replace (at, from.size(), to);

    return text;
}

} // namespace pellax
