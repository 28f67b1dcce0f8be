/*
 * Exercises the processor's saved-state block through the saveState and restoreState helpers. It
 * covers the layout (magic, stored length, XML text, trailing zero byte), round trips of parameter
 * values and the uiSizePercent property, and refusal of damaged or hostile blocks. A refused block
 * must leave the state exactly as it was, which is checked by comparing saves taken before and
 * after. makeBlockOfBytes and makeBlock forge blocks with a chosen magic and stored length. Shared
 * tables of number texts, XML frames and malformed or hostile XML drive the parameterised suites.
 */
#include "engine/PellaxAudioProcessor.h"
#include "tests/FileNumberCases.h"
#include "tests/ParameterHelpers.h"
#include "tests/engine/SavedStateHelpers.h"
#include "tests/XmlDocuments.h"

#include <gtest/gtest.h>

namespace pellax
{
namespace
{

// A block in the saved-state layout: magic, stored length, text, zero byte.
juce::MemoryBlock makeBlockOfBytes (const std::string& bytes, juce::uint32 magic = 0x21324356, std::optional<juce::uint32> storedLength = {})
{
    // The header is two ints written by MemoryOutputStream::writeInt, which stores them
    // little-endian. A block is therefore 8 + text + 1 bytes, which is why the tests subtract 9 to
    // get the text length.
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    // Passing storedLength overrides the real text length, so a test can store zero, a value with
    // the top bit set, or a length past the end.
    out.writeInt ((int) storedLength.value_or ((juce::uint32) bytes.size()));
    out.write (bytes.data(), bytes.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock makeBlock (const juce::String& xmlText, juce::uint32 magic = 0x21324356, std::optional<juce::uint32> storedLength = {})
{
    return makeBlockOfBytes (xmlText.toStdString(), magic, storedLength);
}

TEST (SavedState, BlockLayout)
{
    PellaxAudioProcessor processor;
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // More than 9 bytes guarantees at least one text byte between the header and the terminator.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The stored length is the total size minus the 8 header bytes and the final zero byte.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The saved text must be a single line, and it carries uiSizePercent only when that property
    // has been set.
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.contains ("uiSizePercent"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    // There is one child element per parameter: dist, tone, level, mode and bypass.
    EXPECT_EQ (xml->getNumChildElements(), 5);
}

TEST (SavedState, DefaultsRoundTrip)
{
    PellaxAudioProcessor processor;
    // The order is dist, tone, level, mode, bypass, the same order the NaN test relies on.
    EXPECT_EQ (values (processor), (std::array<float, 5> { 5.0f, 5.0f, 5.0f, 0.0f, 0.0f }));
}

TEST (SavedState, SaveThenRestoreBringsBackValuesAndProperties)
{
    PellaxAudioProcessor source;
    setParam (source, ParamIDs::dist, 7.25f);
    setParam (source, ParamIDs::tone, 1.5f);
    setParam (source, ParamIDs::level, 9.99f);
    setParam (source, ParamIDs::mode, 1.0f);
    setParam (source, ParamIDs::bypass, 1.0f);
    // uiSizePercent travels inside the block. currentPresetName does not, so the target keeps
    // "Clean" after the restore.
    source.apvts.state.setProperty ("uiSizePercent", 100, nullptr);
    source.presetManager.currentPresetName = "Lead";

    PellaxAudioProcessor target;
    target.presetManager.currentPresetName = "Clean";
    restoreState (target, saveState (source));

    EXPECT_EQ (values (target), values (source));
    EXPECT_EQ ((int) target.apvts.state.getProperty ("uiSizePercent"), 100);
    EXPECT_EQ (target.presetManager.currentPresetName, "Clean");
}

TEST (SavedState, RestoringABlockWithoutThePropertyRemovesIt)
{
    PellaxAudioProcessor plain;
    PellaxAudioProcessor sized;
    sized.apvts.state.setProperty ("uiSizePercent", 50, nullptr);

    // Restoring replaces the whole state tree rather than merging into it, so a property absent
    // from the block disappears.
    restoreState (sized, saveState (plain));
    EXPECT_FALSE (sized.apvts.state.hasProperty ("uiSizePercent"));
}

struct RefusedBlock
{
    const char* name;
    juce::MemoryBlock block;
};

std::vector<RefusedBlock> refusedBlocks()
{
    PellaxAudioProcessor donor;
    setParam (donor, ParamIDs::dist, 1.0f);
    const auto good = saveState (donor);
    // This is the text between the 8-byte header and the final zero byte.
    const auto goodText = juce::String::fromUTF8 ((const char*) good.getData() + 8, (int) good.getSize() - 9);

    auto wrongMagic = good;
    // Only the first byte of the magic changes; the length and text stay valid.
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    juce::Random random (42);
    juce::MemoryBlock noise (512);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    return {
        { "empty", {} },
        { "eight bytes: magic and length only", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "length zero", makeBlock (goodText, 0x21324356, 0) },
        { "negative length", makeBlock (goodText, 0x21324356, 0x80000010u) },
        { "malformed xml", makeBlock ("<PARAMS><PARAM id=\"dist\" value=\"1\"") },
        { "not xml", makeBlock ("hello") },
        { "preset element", makeBlock ("<BRINDLEX_PRESET dist=\"1.0\" tone=\"1.0\" level=\"1.0\" mode=\"1.0\"/>") },
        { "random bytes", noise },
        { "unquoted value", makeBlock ("<PARAMS><PARAM id=\"dist\" value=8/></PARAMS>") },
        { "broken characters in the document type ahead of an entity",
          makeBlockOfBytes ("<!DOCTYPE PARAMS [\xe1" "a\x89 a]><PARAMS><PARAM id=\"dist\" value=\"&e;\"/></PARAMS>") },
    };
}

TEST (SavedState, RefusedBlocksChangeNothing)
{
    for (const auto& refused : refusedBlocks())
    {
        PellaxAudioProcessor processor;
        // The level and the property are moved off their defaults, so a restore that wrongly
        // applied anything would show up in the saved comparison.
        setParam (processor, ParamIDs::level, 2.5f);
        processor.apvts.state.setProperty ("uiSizePercent", 75, nullptr);
        const auto before = saveState (processor);

        restoreState (processor, refused.block);

        // Comparing whole saved blocks catches a change to any value or property at once.
        EXPECT_EQ (saveState (processor), before) << refused.name;
    }
}

// "Load a saved state..." hands over any file, and all a block holds is kept in the settings
// file: one larger than 1 MiB is refused, whatever it holds.
TEST (SavedState, BlocksUpToOneMiBAreRead)
{
    constexpr size_t oneMiB = 1 << 20;

    // The 300 KiB and exactly 1 MiB blocks are applied, while a block one byte larger is refused.
    const std::pair<size_t, bool> sizes[] { { 300 * 1024, true }, { oneMiB, true }, { oneMiB + 1, false } };

    for (const auto& [size, applied] : sizes)
    {
        const std::string head = "<PARAMS><PARAM id=\"level\" value=\"3.0\"/><NOTES text=\"", tail = "\"/></PARAMS>";
        // The run of 'a' characters pads the block to exactly size. For example, a 1 MiB block
        // holds 1048576 - 9 text bytes.
        const auto block = makeBlockOfBytes (head + std::string (size - 9 - head.size() - tail.size(), 'a') + tail);
        ASSERT_EQ (block.getSize(), size);

        PellaxAudioProcessor processor;
        restoreState (processor, block);

        // When the block is refused, level stays at its default of 5.0.
        EXPECT_EQ (processor.apvts.getRawParameterValue (ParamIDs::level)->load(), applied ? 3.0f : 5.0f) << size;
        EXPECT_EQ (processor.apvts.state.getChildWithName ("NOTES").isValid(), applied) << size;
    }
}

TEST (SavedState, RootNameIgnoresLetterCase)
{
    PellaxAudioProcessor processor;
    // The root is accepted whatever its letter case, and the state's type takes on that spelling.
    restoreState (processor, makeBlock ("<?xml version=\"1.0\"?><pArAmS uiSizePercent=\"50\"><PARAM id=\"tone\" value=\"8.0\"/></pArAmS>"));

    EXPECT_EQ (processor.apvts.getRawParameterValue (ParamIDs::tone)->load(), 8.0f);
    EXPECT_EQ (processor.apvts.state.getType().toString(), "pArAmS");

    // Its own blocks now carry that spelling and are accepted in turn.
    PellaxAudioProcessor next;
    restoreState (next, saveState (processor));
    EXPECT_EQ (next.apvts.getRawParameterValue (ParamIDs::tone)->load(), 8.0f);
    EXPECT_EQ (next.apvts.state.getProperty ("uiSizePercent").toString(), "50");
}

TEST (SavedState, ValuesReadingAsNaNKeepTheCurrentValue)
{
    PellaxAudioProcessor processor;
    setParam (processor, ParamIDs::level, 2.5f);
    setParam (processor, ParamIDs::mode, 1.0f);

    restoreState (processor, makeBlock ("<PARAMS><PARAM id=\"dist\" value=\"7.0\"/><PARAM id=\"level\" value=\"nan\"/>"
                                        "<PARAM id=\"mode\" value=\"-nan\"/><PARAM id=\"tone\" value=\"inf\"/></PARAMS>"));

    // dist takes 7 and "inf" leaves tone at 10. "nan" and "-nan" keep level at 2.5 and mode at 1.
    // bypass, which is absent from the block, stays 0.
    EXPECT_EQ (values (processor), (std::array<float, 5> { 7.0f, 10.0f, 2.5f, 1.0f, 0.0f }));

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    // NaN never reaches the state, so it cannot be written back out.
    EXPECT_FALSE (juce::String::fromUTF8 ((const char*) block.getData() + 8, (int) block.getSize() - 9).containsIgnoreCase ("nan"));
}

TEST (SavedState, StoredLengthBeyondTheBytesReadsWhatIsThere)
{
    PellaxAudioProcessor processor;
    const juce::String text ("<PARAMS><PARAM id=\"level\" value=\"3.0\"/></PARAMS>");
    // The stored length claims 1000 more bytes than exist, yet the text that is present is still
    // read.
    auto block = makeBlock (text, 0x21324356, (juce::uint32) text.getNumBytesAsUTF8() + 1000);

    restoreState (processor, block);
    EXPECT_EQ (processor.apvts.getRawParameterValue (ParamIDs::level)->load(), 3.0f);
}

class StateNumbers : public ::testing::TestWithParam<FileNumberCase>
{
};

TEST_P (StateNumbers, ValueReadsAsNumberThenClampedAndSnapped)
{
    PellaxAudioProcessor processor;
    setParam (processor, ParamIDs::dist, distBeforeLoading);

    // Each case's text is placed directly into the value attribute. The expected dist is the
    // case's value after clamping and snapping, or distBeforeLoading when the text is not taken.
    restoreState (processor, makeBlock ("<PARAMS><PARAM id=\"dist\" value=\"" + GetParam().text + "\"/></PARAMS>"));

    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (ParamIDs::dist)->load(), GetParam().dist);
}

// Each test is named after the case's what field.
INSTANTIATE_TEST_SUITE_P (Texts, StateNumbers, ::testing::ValuesIn (fileNumberCases()),
                          [] (const auto& row) { return std::string (row.param.what); });

TEST (SavedState, EditorSizeReadsAsInt)
{
    // Leading spaces and a trailing " %" are ignored. "4294967371" lies beyond int range and
    // saturates to int max. A non-number such as "large" gives 0, and every result is stored as an
    // int.
    const std::pair<const char*, int> cases[] {
        { "100", 100 },
        { " 50 %", 50 },
        { "-2147483648", std::numeric_limits<int>::min() },
        { "4294967371", std::numeric_limits<int>::max() },
        { "large", 0 },
    };

    for (const auto& [text, expected] : cases)
    {
        PellaxAudioProcessor processor;
        restoreState (processor, makeBlock (juce::String ("<PARAMS uiSizePercent=\"") + text + "\"/>"));

        const auto stored = processor.apvts.state.getProperty ("uiSizePercent");
        EXPECT_TRUE (stored.isInt()) << text;
        EXPECT_EQ ((int) stored, expected) << text;
    }
}

//==============================================================================
struct StateFrames : ::testing::TestWithParam<XmlFrame>
{
};

TEST_P (StateFrames, BlockLoadsAndApplies)
{
    const auto& frame = GetParam();
    PellaxAudioProcessor processor;
    // frame.seven must read as 7 so that the value reads as 7.5, whatever prolog or spelling the
    // frame wraps around the root.
    restoreState (processor, makeBlock (xmlWithRoot (frame, "<PARAMS", "<PARAM id=\"dist\" value=\"" + juce::String (frame.seven) + ".5\"/>", "</PARAMS>")));

    EXPECT_EQ (values (processor)[0], 7.5f);
}

INSTANTIATE_TEST_SUITE_P (SavedState, StateFrames, ::testing::ValuesIn (xmlFrames), [] (const auto& row) { return std::string (row.param.what); });

struct StateRefused : ::testing::TestWithParam<RefusedXml>
{
};

TEST_P (StateRefused, BlockChangesNothing)
{
    PellaxAudioProcessor processor;
    processor.apvts.state.setProperty ("uiSizePercent", 75, nullptr);
    const auto before = saveState (processor);

    // Building from raw bytes passes each refused text to the reader unchanged.
    restoreState (processor, makeBlockOfBytes (withRoot (GetParam().text, "<PARAMS><PARAM id=\"dist\" value=\"7.5\"/>", "</PARAMS>")));

    EXPECT_EQ (saveState (processor), before);
}

INSTANTIATE_TEST_SUITE_P (Malformed, StateRefused, ::testing::ValuesIn (malformedXml()), [] (const auto& row) { return row.param.what; });
INSTANTIATE_TEST_SUITE_P (Hostile, StateRefused, ::testing::ValuesIn (hostileXml()), [] (const auto& row) { return row.param.what; });

} // namespace
} // namespace pellax
