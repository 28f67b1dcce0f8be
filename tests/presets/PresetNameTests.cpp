/*
 * Checks how a typed preset name is cleaned before saving, and how saves under existing,
 * tilde-prefixed or blocked names behave. Each name case gives the typed text and the name the
 * file must carry, or an empty name when no save may happen. A successful save must write exactly
 * one file, no longer than 255 bytes, that loads back.
 */
#include "tests/presets/PresetStore.h"

namespace pellax
{
namespace
{

juce::String repeated (const char* utf8, int times)
{
    return juce::String::repeatedString (juce::String::fromUTF8 (utf8), times);
}

// Three, two and four bytes in UTF-8.
constexpr const char* cjk = "\xe9\x9f\xb3";
constexpr const char* accented = "\xc3\xa9";
constexpr const char* emoji = "\xf0\x9f\x98\x80";

//==============================================================================
struct NameCase
{
    const char* what;
    juce::String typed;
    // When empty, the case expects the save to be refused and nothing written.
    juce::String saved; // empty: nothing may be saved
};

// Forbidden characters go, then the name is cut to 128 characters. A short ending stays at the
// tail, so 136 b + ".alt" keeps 124 b + ".alt", while ".much-too-long" is cut to ".much-to". The
// result is trimmed after the cut, so two spaces plus 200 d become 126 d.
std::vector<NameCase> nameCases()
{
    // Under the 245-byte rule, 100 three-byte characters keep 81 (243 bytes), or 80 (240 + 4) with
    // ".alt". 128 two-byte characters keep 122 (244 bytes), and four-byte ones keep 61. In the
    // last row, 81 characters and the space make 244 bytes; the next character would pass 245, so
    // the cut falls after the space, which is then trimmed.
    return {
        { "ForbiddenCharactersAndOuterSpacesGo", "  My:Lead/2?  ", "MyLead2" },
        { "InnerSpacesStay", "Lead  Tone", "Lead  Tone" },
        { "OnlyForbiddenCharactersAndSpaces", " \"#@,;:<>*^|?\\/ ", "" },
        { "LongNameKeepsItsFirst128", repeated ("a", 200), repeated ("a", 128) },
        { "LongNameKeepsAShortEnding", repeated ("b", 136) + ".alt", repeated ("b", 124) + ".alt" },
        { "LongEndingIsCutLikeTheRest", repeated ("c", 120) + ".much-too-long", repeated ("c", 120) + ".much-to" },
        { "TrimmedAfterTheCut", "  " + repeated ("d", 200), repeated ("d", 126) },
        { "CutCountsCharactersNotBytes", repeated ("\xc3\xa9", 10) + repeated ("e", 190), repeated ("\xc3\xa9", 10) + repeated ("e", 118) },

        // A file name holds 255 bytes, the ".wdlpreset" ending included, which leaves 245 for
        // the name: a long name in most scripts is cut further, at a character boundary.
        { "CjkNameThatFits", repeated (cjk, 78), repeated (cjk, 78) },
        { "LongCjkName", repeated (cjk, 100), repeated (cjk, 81) },
        { "LongCjkNameKeepsItsEnding", repeated (cjk, 200) + ".alt", repeated (cjk, 80) + ".alt" },
        { "AccentedName", repeated (accented, 128), repeated (accented, 122) },
        { "AccentedNameKeepsItsEnding", repeated (accented, 140) + ".v2", repeated (accented, 121) + ".v2" },
        { "AccentedNameNearTheLimit", repeated (accented, 120) + "a", repeated (accented, 120) + "a" },
        { "EmojiNameThatFits", repeated (emoji, 60), repeated (emoji, 60) },
        { "LongEmojiName", repeated (emoji, 100), repeated (emoji, 61) },
        { "LongEmojiNameKeepsItsEnding", repeated (emoji, 100) + ".v2", repeated (emoji, 60) + ".v2" },
        { "MixedWidthsCutBetweenCharacters", "a" + repeated (cjk, 100), "a" + repeated (cjk, 81) },
        { "SpaceLeftAtTheEndIsTrimmed", repeated (cjk, 81) + " " + repeated (cjk, 20), repeated (cjk, 81) },
    };
}

class PresetNaming : public PresetStore,
                     public ::testing::WithParamInterface<NameCase>
{
};

TEST_P (PresetNaming, SavesUnderTheCleanedName)
{
    const auto& c = GetParam();
    manager().currentPresetName = "Before";

    if (c.saved.isEmpty())
    {
        // A name that cleans to nothing is refused before any file is made, and the current name
        // stays.
        EXPECT_FALSE (manager().savePreset (c.typed));
        EXPECT_EQ (folderContents(), juce::StringArray());
        EXPECT_EQ (manager().currentPresetName, "Before");
    }
    else
    {
        setValue (ParamIDs::dist, 7.0f);
        EXPECT_TRUE (manager().savePreset (c.typed));
        EXPECT_TRUE (presetFile (c.saved).existsAsFile());
        EXPECT_EQ (manager().getPresetNames(), juce::StringArray (c.saved));
        EXPECT_EQ (manager().currentPresetName, c.saved);

        // Nothing else was written, and what was fits in a file name.
        ASSERT_EQ (folderContents().size(), 1);
        EXPECT_LE (folderContents()[0].getNumBytesAsUTF8(), 255u);

        // dist is changed before the load, so 7.0 afterwards shows the file was read back under
        // the cleaned name.
        setValue (ParamIDs::dist, 0.0f);
        EXPECT_TRUE (manager().loadPreset (c.saved));
        EXPECT_EQ (value (ParamIDs::dist), 7.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Names, PresetNaming, ::testing::ValuesIn (nameCases()), CaseName());

//==============================================================================
TEST_F (PresetStore, SavingUnderAnExistingNameReplacesThatPreset)
{
    setValue (ParamIDs::dist, 2.0f);
    ASSERT_TRUE (manager().savePreset ("Lead"));

    setValue (ParamIDs::dist, 8.0f);
    // The second save overwrites the file, and the list still holds a single entry.
    EXPECT_TRUE (manager().savePreset ("Lead"));
    EXPECT_EQ (manager().getPresetNames(), juce::StringArray ("Lead"));

    setValue (ParamIDs::dist, 0.0f);
    ASSERT_TRUE (manager().loadPreset ("Lead"));
    EXPECT_EQ (value (ParamIDs::dist), 8.0f);
}

// On its own, getChildFile would take "~Lead.wdlpreset" for a path in a home folder.
TEST_F (PresetStore, NameStartingWithATildeStaysInTheFolder)
{
    setValue (ParamIDs::tone, 9.0f);
    ASSERT_TRUE (manager().savePreset ("~Lead"));
    EXPECT_TRUE (presetFile ("~Lead").existsAsFile());
    EXPECT_EQ (manager().getPresetNames(), juce::StringArray ("~Lead"));

    setValue (ParamIDs::tone, 0.0f);
    EXPECT_TRUE (manager().loadPreset ("~Lead"));
    EXPECT_EQ (value (ParamIDs::tone), 9.0f);

    manager().deletePreset ("~Lead");
    EXPECT_EQ (folderContents(), juce::StringArray());
}

//==============================================================================
// The failure also happens when running as root, where permissions would not stop a write.
TEST_F (PresetStore, FailedWriteOverAFolderChangesNothing)
{
    // A directory with a file in it sits where the preset file would go, so the save cannot
    // replace it.
    ASSERT_TRUE (presetFile ("Lead").getChildFile ("keep").create().wasOk());
    manager().currentPresetName = "Before";

    EXPECT_FALSE (manager().savePreset ("Lead"));
    // The expected contents include the directory's own file, showing "keep" was left in place.
    EXPECT_EQ (folderContents(), juce::StringArray ({ "Lead.wdlpreset", "Lead.wdlpreset/keep" }));
    EXPECT_EQ (manager().currentPresetName, "Before");
}

} // namespace
} // namespace pellax
