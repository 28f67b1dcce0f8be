#include "tests/presets/PresetStore.h"

namespace pellax
{
namespace
{

juce::String repeated (const char* utf8, int times)
{
    return juce::String::repeatedString (juce::String::fromUTF8 (utf8), times);
}

//==============================================================================
struct NameCase
{
    const char* what;
    juce::String typed;
    juce::String saved; // empty: nothing may be saved
};

std::vector<NameCase> nameCases()
{
    return {
        { "ForbiddenCharactersAndOuterSpacesGo", "  My:Lead/2?  ", "MyLead2" },
        { "InnerSpacesStay", "Lead  Tone", "Lead  Tone" },
        { "OnlyForbiddenCharactersAndSpaces", " \"#@,;:<>*^|?\\/ ", "" },
        { "LongNameKeepsItsFirst128", repeated ("a", 200), repeated ("a", 128) },
        { "LongNameKeepsAShortEnding", repeated ("b", 136) + ".alt", repeated ("b", 124) + ".alt" },
        { "LongEndingIsCutLikeTheRest", repeated ("c", 120) + ".much-too-long", repeated ("c", 120) + ".much-to" },
        { "TrimmedAfterTheCut", "  " + repeated ("d", 200), repeated ("d", 126) },
        { "CutCountsCharactersNotBytes", repeated ("\xc3\xa9", 10) + repeated ("e", 190), repeated ("\xc3\xa9", 10) + repeated ("e", 118) },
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
        EXPECT_FALSE (manager().savePreset (c.typed));
        EXPECT_EQ (folderContents(), juce::StringArray());
        EXPECT_EQ (manager().currentPresetName, "Before");
    }
    else
    {
        EXPECT_TRUE (manager().savePreset (c.typed));
        EXPECT_TRUE (presetFile (c.saved).existsAsFile());
        EXPECT_EQ (manager().getPresetNames(), juce::StringArray (c.saved));
        EXPECT_EQ (manager().currentPresetName, c.saved);
    }
}

INSTANTIATE_TEST_SUITE_P (Names, PresetNaming, ::testing::ValuesIn (nameCases()), CaseName());

//==============================================================================
TEST_F (PresetStore, SavingUnderAnExistingNameReplacesThatPreset)
{
    setValue (ParamIDs::dist, 2.0f);
    ASSERT_TRUE (manager().savePreset ("Lead"));

    setValue (ParamIDs::dist, 8.0f);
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
// Both failures also happen when running as root, where permissions would not stop a write.
TEST_F (PresetStore, FailedWriteOverAFolderChangesNothing)
{
    ASSERT_TRUE (presetFile ("Lead").getChildFile ("keep").create().wasOk());
    manager().currentPresetName = "Before";

    EXPECT_FALSE (manager().savePreset ("Lead"));
    EXPECT_EQ (folderContents(), juce::StringArray ({ "Lead.wdlpreset", "Lead.wdlpreset/keep" }));
    EXPECT_EQ (manager().currentPresetName, "Before");
}

TEST_F (PresetStore, FailedWriteKeepsTheOldFile)
{
    // A 251-byte file name fits, but the temporary file beside it would be longer than 255.
    const auto name = repeated ("\xc3\xa9", 120) + "a";
    writePreset (name, "old");
    manager().currentPresetName = "Before";

    EXPECT_FALSE (manager().savePreset (name));
    EXPECT_EQ (bytesOf (presetFile (name)), "old");
    EXPECT_EQ (folderContents().size(), 1);
    EXPECT_EQ (manager().currentPresetName, "Before");
}

} // namespace
} // namespace pellax
