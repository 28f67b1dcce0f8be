/*
 * Checks how the preset manager writes and reads a single preset file through the PresetStore
 * fixture, with one parameterized suite per concern. The writing cases pin the exact bytes of a
 * saved file and check that loading them back restores the same values. The loading cases feed
 * hand-made texts and check which parameters change, how values are clamped, snapped and parsed,
 * and when a file is refused. Further suites cap the size a load accepts and how much it reads,
 * fix the order in which parameters change, and run shared XML framings and malformed or hostile
 * documents through a load.
 */
#include "tests/FileNumberCases.h"
#include "tests/XmlDocuments.h"
#include "tests/presets/BytesRead.h"
#include "tests/presets/PresetStore.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace pellax
{
namespace
{

// Every saved file starts with this declaration and a blank line, with CRLF line ends. Each
// written case's element is appended to it to give the whole expected file.
constexpr const char* declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

//==============================================================================
struct WrittenCase
{
    const char* what;
    Sound sound;
    const char* element;
};

// Each value is printed as the float's exact value widened to double, so 3.47f shows as
// 3.470000028610229 while 5.0f stays 5.0. Once the line passes sixty characters, the next
// attribute moves to a new line indented under the first one.
const WrittenCase writtenCases[] {
    { "Defaults", { 5.0f, 5.0f, 5.0f, 0.0f },
      "<BRINDLEX_PRESET dist=\"5.0\" tone=\"5.0\" level=\"5.0\" mode=\"0.0\"/>\r\n" },
    { "LongValuesWrapAfterSixtyCharacters", { 3.47f, 5.0f, 7.06f, 0.0f },
      "<BRINDLEX_PRESET dist=\"3.470000028610229\" tone=\"5.0\" level=\"7.059999942779541\"\r\n"
      "                 mode=\"0.0\"/>\r\n" },
    { "RangeEndsHalfAndModeII", { 10.0f, 0.0f, 0.5f, 1.0f },
      "<BRINDLEX_PRESET dist=\"10.0\" tone=\"0.0\" level=\"0.5\" mode=\"1.0\"/>\r\n" },
};

class PresetWriting : public PresetStore,
                      public ::testing::WithParamInterface<WrittenCase>
{
};

TEST_P (PresetWriting, WritesExactlyTheseBytes)
{
    setSound (GetParam().sound);

    ASSERT_TRUE (manager().savePreset ("Written"));
    EXPECT_EQ (bytesOf (presetFile ("Written")), std::string (declaration) + GetParam().element);
}

TEST_P (PresetWriting, LoadingTheSavedFileRestoresTheSameValues)
{
    setSound (GetParam().sound);
    const auto saved = sound();
    ASSERT_TRUE (manager().savePreset ("Written"));

    // Every value is moved off the saved one, and mode is flipped between 0 and 1, so a load that
    // skipped any parameter would leave a difference.
    setSound ({ 1.23f, 4.56f, 7.89f, 1.0f - saved[3] });
    ASSERT_TRUE (manager().loadPreset ("Written"));
    EXPECT_EQ (sound(), saved);

    // Loading what is already there changes nothing either.
    ASSERT_TRUE (manager().loadPreset ("Written"));
    EXPECT_EQ (sound(), saved);
}

INSTANTIATE_TEST_SUITE_P (Values, PresetWriting, ::testing::ValuesIn (writtenCases), CaseName());

//==============================================================================
struct LoadCase
{
    const char* what;
    const char* text; // null: no file at all
    bool loads;
    Sound before, after;
};

constexpr Sound start { 1.0f, 2.0f, 3.0f, 0.0f };
constexpr Sound startII { 1.0f, 2.0f, 3.0f, 1.0f };

// Each case starts from start or startII and gives the sound the load must leave. The root name
// matches in any letter case, attribute names only exactly, and bypass is never taken. Values are
// clamped (12.5 gives 10.0) and snapped (3.456 gives 3.46). Mode 0.5 and up selects II. A text is
// read as its leading number, or 0 when it has none, and nan leaves the value alone.
const LoadCase loadCases[] {
    { "LowerCaseRoot", "<brindlex_preset dist=\"7.0\"/>", true, start, { 7.0f, 2.0f, 3.0f, 0.0f } },
    { "OtherRoot", "<PRESET dist=\"7.0\" tone=\"7.0\"/>", false, start, start },
    { "OnlyTone", "<BRINDLEX_PRESET tone=\"7.0\"/>", true, start, { 1.0f, 7.0f, 3.0f, 0.0f } },
    { "OtherLetterCaseAndBypassIgnored", "<BRINDLEX_PRESET Tone=\"7.0\" bypass=\"0\"/>", true, start, start },
    { "NoAttributes", "<BRINDLEX_PRESET/>", true, start, start },
    { "AnyAttributeOrder", "<BRINDLEX_PRESET mode=\"1\" level=\"6\" tone=\"5\" dist=\"4\"/>", true, start, { 4.0f, 5.0f, 6.0f, 1.0f } },
    { "ChildrenAndTextIgnored", "<BRINDLEX_PRESET level=\"8.0\"><BRINDLEX_PRESET dist=\"9.0\"/>dist=\"9.0\"</BRINDLEX_PRESET>",
      true, start, { 1.0f, 2.0f, 8.0f, 0.0f } },
    { "AboveRange", "<BRINDLEX_PRESET dist=\"12.5\"/>", true, start, { 10.0f, 2.0f, 3.0f, 0.0f } },
    { "BelowRange", "<BRINDLEX_PRESET dist=\"-1\"/>", true, start, { 0.0f, 2.0f, 3.0f, 0.0f } },
    { "OffGrid", "<BRINDLEX_PRESET dist=\"3.456\"/>", true, start, { 3.46f, 2.0f, 3.0f, 0.0f } },
    { "ModeHalfIsII", "<BRINDLEX_PRESET mode=\"0.5\"/>", true, start, startII },
    { "ModeJustBelowHalfIsI", "<BRINDLEX_PRESET mode=\"0.49\"/>", true, startII, start },
    { "NoLeadingNumber", "<BRINDLEX_PRESET dist=\"x5\"/>", true, start, { 0.0f, 2.0f, 3.0f, 0.0f } },
    { "LeadingNumberOfTheText", "<BRINDLEX_PRESET dist=\" 4.5 volts\"/>", true, start, { 4.5f, 2.0f, 3.0f, 0.0f } },
    { "CommaIsNoDecimalPoint", "<BRINDLEX_PRESET dist=\"4,5\"/>", true, start, { 4.0f, 2.0f, 3.0f, 0.0f } },
    { "Infinities", "<BRINDLEX_PRESET dist=\"inf\" tone=\"-inf\"/>", true, start, { 10.0f, 0.0f, 3.0f, 0.0f } },
    { "NaNSkipped", "<BRINDLEX_PRESET dist=\"nan\" tone=\"6\"/>", true, start, { 1.0f, 6.0f, 3.0f, 0.0f } },
    { "EndTagMissing", "<BRINDLEX_PRESET dist=\"7.0\">", false, start, start },
    { "UnquotedValue", "<BRINDLEX_PRESET dist=8/>", false, start, start },
    { "UndeclaredEntityInValue", "<BRINDLEX_PRESET dist=\"&e;\"/>", false, start, start },
    { "DeclaredEntityInValue", "<!DOCTYPE BRINDLEX_PRESET [<!ENTITY five \"5.0\">]><BRINDLEX_PRESET dist=\"&five;\"/>",
      true, start, { 5.0f, 2.0f, 3.0f, 0.0f } },
    { "NotXml", "dist=7.0", false, start, start },
    { "EmptyFile", "", false, start, start },
    { "MissingFile", nullptr, false, start, start },
};

class PresetLoading : public PresetStore,
                      public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P (PresetLoading, AppliesOnlyWhatTheFileHolds)
{
    const auto& c = GetParam();

    if (c.text != nullptr)
        writePreset ("Loaded", c.text);

    setSound (c.before);
    // Bypass is on beforehand, so a case whose file carries bypass="0" would show it if the load
    // applied it.
    setValue (ParamIDs::bypass, 1.0f);
    // The name changes only on a successful load, so a refused file must leave "Before".
    manager().currentPresetName = "Before";

    EXPECT_EQ (manager().loadPreset ("Loaded"), c.loads);

    const auto after = sound();

    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_FLOAT_EQ (after[i], c.after[i]) << soundIds[i];

    EXPECT_EQ (value (ParamIDs::bypass), 1.0f);
    EXPECT_EQ (manager().currentPresetName, c.loads ? "Loaded" : "Before");
}

INSTANTIATE_TEST_SUITE_P (Files, PresetLoading, ::testing::ValuesIn (loadCases), CaseName());

//==============================================================================
constexpr size_t oneMiB = 1 << 20;

struct SizeCase
{
    const char* what;
    size_t bytes;
    bool loads;
};

// Exactly 1 MiB still loads and one byte more is refused. The 1 GiB file checks that the refusal
// happens without reading the whole file.
const SizeCase sizeCases[] {
    { "AFewHundredKilobytes", 300 * 1024, true },
    { "OneMiB", oneMiB, true },
    { "OneByteMore", oneMiB + 1, false },
    { "OneGiB", oneMiB << 10, false },
};

class PresetSizes : public PresetStore,
                    public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P (PresetSizes, FileLoadsUpToOneMiBAndIsNeverReadFurther)
{
    // A preset with a long comment, cut or extended (sparsely, with zeros) to the size.
    const std::string head = "<BRINDLEX_PRESET dist=\"7.0\"/><!--", tail = "-->";
    // For 1 GiB the text is written at 1 MiB + 1 bytes and resize_file extends it with zeros, so
    // no gigabyte string is built. For the other sizes the text already has the full length and
    // the resize changes nothing.
    const auto padded = std::min (GetParam().bytes, oneMiB + 1);
    writePreset ("Sized", head + std::string (padded - head.size() - tail.size(), '.') + tail);
    std::filesystem::resize_file (presetFile ("Sized").getFullPathName().toStdString(), GetParam().bytes);

    const auto before = bytesRead();
    EXPECT_EQ (manager().loadPreset ("Sized"), GetParam().loads);
    // Taken as a difference because the count covers every file read of the whole process since it
    // started.
    const auto read = bytesRead() - before;

    // At least what a load must read, so a count that misses reads fails too.
    EXPECT_GE (read, std::min (GetParam().bytes, oneMiB + 1));
    EXPECT_LT (read, oneMiB + 64 * 1024); // the rest: on Linux, the count's own reading of /proc

    // dist starts at 5.0 in a fresh fixture, as the refused-file test also relies on, so a refused
    // load must leave it there.
    EXPECT_EQ (value (ParamIDs::dist), GetParam().loads ? 7.0f : 5.0f);
}

INSTANTIATE_TEST_SUITE_P (Sizes, PresetSizes, ::testing::ValuesIn (sizeCases), CaseName());

//==============================================================================
class PresetNumbers : public PresetStore,
                      public ::testing::WithParamInterface<FileNumberCase>
{
};

TEST_P (PresetNumbers, AttributeReadsAsNumberThenClampedAndSnapped)
{
    writePreset ("Numbers", "<BRINDLEX_PRESET dist=\"" + GetParam().text + "\"/>");
    setValue (ParamIDs::dist, distBeforeLoading);

    ASSERT_TRUE (manager().loadPreset ("Numbers"));
    // The expected value comes from the shared number case and already includes any clamping and
    // snapping.
    EXPECT_FLOAT_EQ (value (ParamIDs::dist), GetParam().dist);
}

INSTANTIATE_TEST_SUITE_P (Texts, PresetNumbers, ::testing::ValuesIn (fileNumberCases()), CaseName());

//==============================================================================
struct ChangeRecorder : juce::AudioProcessorValueTreeState::Listener
{
    // Records each parameter ID in the order the listeners are called, which is the order the load
    // sets them.
    void parameterChanged (const juce::String& id, float) override { ids.push_back (id.toStdString()); }

    std::vector<std::string> ids;
};

TEST_F (PresetStore, LoadChangesTheParametersInTheirOwnOrderWhateverTheFileOrder)
{
    // The attributes are in the reverse of the parameter order, so an apply that followed the file
    // would record mode first.
    writePreset ("Reversed", "<BRINDLEX_PRESET mode=\"1\" level=\"6\" tone=\"5\" dist=\"4\"/>");

    ChangeRecorder recorder;

    for (auto* id : soundIds)
        processor.apvts.addParameterListener (id, &recorder);

    EXPECT_TRUE (manager().loadPreset ("Reversed"));
    EXPECT_EQ (recorder.ids, (std::vector<std::string> { "dist", "tone", "level", "mode" }));

    // The listeners are removed before the local recorder is destroyed, because the processor is a
    // fixture member and lives on after this body.
    for (auto* id : soundIds)
        processor.apvts.removeParameterListener (id, &recorder);
}

//==============================================================================
class PresetFrames : public PresetStore,
                     public ::testing::WithParamInterface<XmlFrame>
{
};

TEST_P (PresetFrames, FileLoadsAndApplies)
{
    const auto& frame = GetParam();
    // Each frame wraps the same root element in different surrounding XML, and every framing must
    // still load and give dist 7.5.
    writePreset ("Framed", xmlWithRoot (frame, "<BRINDLEX_PRESET dist=\"" + juce::String (frame.seven) + ".5\"", {}, "</BRINDLEX_PRESET>"));

    EXPECT_TRUE (manager().loadPreset ("Framed"));
    EXPECT_EQ (value (ParamIDs::dist), 7.5f);
}

INSTANTIATE_TEST_SUITE_P (Files, PresetFrames, ::testing::ValuesIn (xmlFrames), [] (const auto& row) { return std::string (row.param.what); });

// A file that is not valid UTF-8 is read as Windows-1252: the documents are not well-formed
// either way.
class PresetRefused : public PresetStore,
                      public ::testing::WithParamInterface<RefusedXml>
{
};

TEST_P (PresetRefused, FileLoadsNothing)
{
    const auto bytes = withRoot (GetParam().text, "<BRINDLEX_PRESET dist=\"7.5\">", "</BRINDLEX_PRESET>");
    // The bytes are written raw rather than through writePreset, so the folder is made here first.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (presetFile ("Refused").replaceWithData (bytes.data(), bytes.size()));
    manager().currentPresetName = "Before";

    EXPECT_FALSE (manager().loadPreset ("Refused"));
    // dist keeps the 5.0 of a fresh fixture because a refused document applies nothing.
    EXPECT_EQ (value (ParamIDs::dist), 5.0f);
    EXPECT_EQ (manager().currentPresetName, "Before");
}

INSTANTIATE_TEST_SUITE_P (Malformed, PresetRefused, ::testing::ValuesIn (malformedXml()), CaseName());
INSTANTIATE_TEST_SUITE_P (Hostile, PresetRefused, ::testing::ValuesIn (hostileXml()), CaseName());

} // namespace
} // namespace pellax
