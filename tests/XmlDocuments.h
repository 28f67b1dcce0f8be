#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace pellax
{

// Well-formed documents the framework's XML reader takes, as pieces around a root element
// whose dist is seven and a half. Every loading path must apply the value in all of them.
struct XmlFrame
{
    const char* what;
    const char* before = "";     // ahead of the root element
    const char* attributes = ""; // more attributes in the root's start tag
    const char* inside = "";     // content of the root ahead of anything else
    const char* after = "";      // behind the root element
    const char* seven = "7";     // the seven of dist="7.5"
};

inline const XmlFrame xmlFrames[] {
    { "Bare" },
    { "CommentWithAmpersandAheadOfRoot", "<!-- R&D, v2 -->" },
    { "DoctypeAheadOfRoot", "<!DOCTYPE BRINDLEX_PRESET>" },
    { "DoctypeWithInternalSubset", "<!DOCTYPE R [<!ELEMENT R ANY><!ATTLIST R a CDATA \"<>\"><!ENTITY e \"x\">]>\n" },
    { "CdataHoldingMarkupCharacters", "", "", "<![CDATA[a & b <? c]]>" },
    { "InstructionAfterRoot", "", "", "", "<?done after?>" },
    { "InstructionOpenerInComments", "<!-- <? -->", "", "<!-- &#x <? -->" },
    { "XmlDeclaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" },
    { "InstructionsAheadOfRoot", "<?xml version=\"1.0\"?><?style sheet?>\n" },
    { "InstructionInsideRootAheadOfElement", "", "", "<?pi inside?><!-- c --><X/>" },
    { "CommentsEverywhere", "<!-- a -->\n", "", "<!-- b -->", "\n<!-- c -->" },
    { "DecimalCharacterReference", "", "", "", "", "&#55;" },
    { "HexCharacterReference", "", "", "", "", "&#x37;" },
    { "NamedEntities", "", " note=\"&lt;&gt;&amp;&quot;&apos;\"", "&lt;a&gt; &amp; &quot;&apos;" },
    { "QuotedAngleBrackets", "", " a='>' b=\"/>\" c='x>y<z' d=\"'\"" },
    { "WhitespaceVariants", "\r\n\t ", " note \t=\r\n 'x' ", "\r\n", "\n\n" },
    { "TextWithUnicode", "", " name=\"\xc3\xa9t\xc3\xa9\"", "gr\xc3\xbc\xc3\x9f \xe6\x97\xa5 &#233;" },
};

// A root element around a document's own content, open and close.
inline juce::String xmlWithRoot (const XmlFrame& frame, const juce::String& open, const juce::String& content, const juce::String& close)
{
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
    return utf8 (frame.before) + open + utf8 (frame.attributes) + ">" + utf8 (frame.inside) + content + close + utf8 (frame.after);
}

// Documents on which the framework's reader itself misbehaves, each named for what it does.
// ROOT stands for the root element's name, so that every loading path sees its own root.
struct DangerousXml
{
    std::string what;
    std::string text; // bytes, not always valid UTF-8
};

inline std::vector<DangerousXml> dangerousXml()
{
    std::string deep;

    for (int i = 0; i < 30000; ++i)
        deep += "<a>";

    return {
        { "UnfinishedHexReferenceReadsPastTheEnd", "<ROOT>&#x4" },
        { "UnfinishedHexReferenceInAttributeReadsPastTheEnd", "<ROOT><a bcd=\"&#x" },
        { "UnknownEntityParsedAsElementsReadsPastItsEnd", "<ROOT>&<a>&#x036;</ROOT>" },
        { "CharacterCutOffByTheEndReadsPastIt", "<ROOT>x\xce" },
        { "CharacterCutOffInAttributeReadsPastTheEnd", "<ROOT><Q id=2\"\xce" },
        { "BrokenCharacterInCommentStepsPastTheEnd", "<ROOT><!--\xc3-->" },
        { "InstructionFollowedByTextLoopsForever", "<ROOT><?pi?>X</ROOT>" },
        { "InstructionAfterTextFollowedByTextLoopsForever", "<ROOT> text <?pi?><!-- c -->more</ROOT>" },
        { "InstructionInUnknownEntityLoopsForever", "<ROOT>&<a><?p?>x;</ROOT>" },
        { "NestingDeeperThanTheReaderCanRecurse", "<ROOT>" + deep },
        { "UnknownEntityNestedDeeperThanTheReaderCanRecurse", "<ROOT>&" + deep + ";</ROOT>" },
        { "SelfReferringDeclaredEntityRecursesForever", "<!DOCTYPE R [<!ENTITY a \"&xa;\">]><ROOT>&a;</ROOT>" },
        { "BrokenCharacterInDoctypeMakesEntityLookupCopyNegativeSize", "<!DOCTYPE R [\x89 a]><ROOT>&e;</ROOT>" },
        { "SpaceLikeBrokenCharacterInDoctypeTrimsPastTheEnd", "<!DOCTYPE \xe0\x89><ROOT></ROOT>" },
        { "StrayByteReadAsDoctypeEndCopiesNegativeSize", "<!DOCTYPE\xbe><ROOT></ROOT>" },
        { "DeclarationAfterUnfinishedCommentSearchedPastTheEnd", "<!--<?xml \xce" },
        { "StrayBytesInAttributeReferenceLoopForever", "<ROOT><a b=\"&\xa3\xa1\"/></ROOT>" },
    };
}

// The text with ROOT replaced: open and close are the root's start tag with its content, and
// its end tag.
inline std::string withRoot (std::string text, const std::string& open, const std::string& close)
{
    for (auto [from, to] : { std::pair<std::string, std::string> { "<ROOT>", open }, { "</ROOT>", close } })
        for (auto at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
            text.replace (at, from.size(), to);

    return text;
}

} // namespace pellax
