#include "tests/presets/PresetStore.h"

#include <functional>

namespace pellax
{
namespace
{

//==============================================================================
struct Operation
{
    const char* what;
    std::function<void (PresetManager&)> run;
};

const Operation operations[] {
    { "GetPresetFolder", [] (PresetManager& m) { m.getPresetFolder(); } },
    { "GetPresetNames", [] (PresetManager& m) { m.getPresetNames(); } },
    { "LoadPreset", [] (PresetManager& m) { m.loadPreset ("Lead"); } },
    { "SavePreset", [] (PresetManager& m) { m.savePreset ("Lead"); } },
    { "DeletePreset", [] (PresetManager& m) { m.deletePreset ("Lead"); } },
};

class MissingPresetFolder : public PresetStore,
                            public ::testing::WithParamInterface<Operation>
{
};

TEST_P (MissingPresetFolder, IsCreatedByEveryOperation)
{
    ASSERT_FALSE (folder.exists());

    GetParam().run (manager());

    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (manager().getPresetFolder(), folder);
}

INSTANTIATE_TEST_SUITE_P (Operations, MissingPresetFolder, ::testing::ValuesIn (operations), CaseName());

//==============================================================================
TEST_F (PresetStore, ListsInNaturalOrderIgnoringLetterCase)
{
    for (auto* name : { "lead 10", "Lead 2", "Clean" })
        writePreset (name, "<BRINDLEX_PRESET/>");

    EXPECT_EQ (manager().getPresetNames(), juce::StringArray ({ "Clean", "Lead 2", "lead 10" }));
}

TEST_F (PresetStore, ListsPlainFilesOfThisFolderWithTheExtension)
{
    for (auto* name : { "a.b", ".hidden", "" })
        writePreset (name, "<BRINDLEX_PRESET/>");

    ASSERT_TRUE (folder.getChildFile ("Folder.wdlpreset").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("sub/Inner.wdlpreset").create().wasOk());
    ASSERT_TRUE (folder.getChildFile ("notes.txt").create().wasOk());

    EXPECT_EQ (manager().getPresetNames(), juce::StringArray ({ ".hidden", ".wdlpreset", "a.b" }));
}

//==============================================================================
TEST_F (PresetStore, DeletingTheCurrentPresetRemovesItAndClearsTheName)
{
    ASSERT_TRUE (manager().savePreset ("Other"));
    ASSERT_TRUE (manager().savePreset ("Lead"));

    manager().deletePreset ("Lead");

    EXPECT_EQ (manager().getPresetNames(), juce::StringArray ("Other"));
    EXPECT_EQ (manager().currentPresetName, "");
}

TEST_F (PresetStore, DeletingTheCurrentPresetClearsTheNameEvenWhenItsFileIsGone)
{
    ASSERT_TRUE (manager().savePreset ("Lead"));
    ASSERT_TRUE (presetFile ("Lead").deleteFile());

    manager().deletePreset ("Lead");

    EXPECT_EQ (manager().currentPresetName, "");
}

TEST_F (PresetStore, DeletingAnotherPresetKeepsTheName)
{
    ASSERT_TRUE (manager().savePreset ("Other"));
    ASSERT_TRUE (manager().savePreset ("Lead"));

    manager().deletePreset ("Other");

    EXPECT_EQ (manager().getPresetNames(), juce::StringArray ("Lead"));
    EXPECT_EQ (manager().currentPresetName, "Lead");
}

TEST_F (PresetStore, DeleteLeavesAFolderNamedLikeAPreset)
{
    ASSERT_TRUE (presetFile ("Lead").createDirectory().wasOk());

    manager().deletePreset ("Lead");

    EXPECT_TRUE (presetFile ("Lead").isDirectory());
}

} // namespace
} // namespace pellax
