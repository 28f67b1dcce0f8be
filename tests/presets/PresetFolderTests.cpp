/*
 * Checks the preset folder itself through the PresetStore fixture. It tests that every manager
 * operation creates the folder when missing, which entries are listed and in what order, and how
 * each kind of file system entry named like a preset is listed and loaded. It also tests how
 * deleting a preset treats the current name and entries that are folders. Listing and loading of
 * odd entries run on a worker thread under a time limit, so an entry whose read blocks fails its
 * own case instead of stopping the whole run.
 */
#include "tests/presets/PresetStore.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>

#if ! JUCE_WINDOWS
    #include <sys/socket.h>
    #include <sys/stat.h>
    #include <sys/un.h>
    #include <unistd.h>
#endif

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

// Each operation on its own must create the folder; what it returns is ignored here.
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
    // Precondition: the fixture has not created the folder yet, so only the operation can have
    // made it.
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

    // Natural order reads digit runs as numbers, so "Lead 2" comes before "lead 10". Letter case
    // is ignored, so "Clean" stays first.
    EXPECT_EQ (manager().getPresetNames(), juce::StringArray ({ "Clean", "Lead 2", "lead 10" }));
}

TEST_F (PresetStore, ListsPlainFilesOfThisFolderWithTheExtension)
{
    // The empty name yields a file called just ".wdlpreset", which is listed under that whole
    // name.
    for (auto* name : { "a.b", ".hidden", "" })
        writePreset (name, "<BRINDLEX_PRESET/>");

    ASSERT_TRUE (folder.getChildFile ("Folder.wdlpreset").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("sub/Inner.wdlpreset").create().wasOk());
    ASSERT_TRUE (folder.getChildFile ("notes.txt").create().wasOk());

    // A folder carrying the extension, a preset inside a subfolder and a file with another
    // extension are all left out.
    EXPECT_EQ (manager().getPresetNames(), juce::StringArray ({ ".hidden", ".wdlpreset", "a.b" }));
}

//==============================================================================
// Runs the call on a thread of its own. One still running after the limit ends the test
// program with a failure, so a hang fails its test instead of stopping the run.
template <typename Call>
auto finishedWithin (std::chrono::seconds limit, Call call)
{
    auto result = std::async (std::launch::async, call);

    // On timeout the process ends with _Exit. The future from std::async would wait for the hung
    // thread in its destructor, so returning or throwing would hang as well.
    if (result.wait_for (limit) != std::future_status::ready)
    {
        std::fprintf (stderr, "still running after %d s\n", (int) limit.count());
        std::_Exit (1);
    }

    return result.get();
}

std::filesystem::path pathOf (const juce::File& file)
{
    // u8path reads the text as UTF-8, so non-ASCII names survive where a narrow path would go
    // through the system's code page on Windows.
    return std::filesystem::u8path (file.getFullPathName().toRawUTF8());
}

#if ! JUCE_WINDOWS
bool makeSocket (const char* path)
{
    sockaddr_un address {};

    // sun_path needs room for the terminating null, so a path of its full length or longer is
    // refused rather than cut.
    if (std::strlen (path) >= sizeof (address.sun_path))
        return false;

    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, path, sizeof (address.sun_path) - 1);

    const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket entry at the path, and that entry stays after the descriptor is
    // closed.
    const auto bound = fd != -1 && ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    ::close (fd);
    return bound;
}
#endif

struct FolderEntry
{
    using Path = std::filesystem::path;

    const char* what;
    // Makes the entry at the path it is given, next to a plain preset file it may point at.
    std::function<bool (const Path& entry, const Path& plainFile)> make;
    bool isPreset;
};

// Only a plain file, reached directly or through a link, counts as a preset. PlainFile moves the
// shared file into the folder as the entry itself. Every other kind must be skipped when listing
// and refused when loading.
const FolderEntry folderEntries[] {
    { "PlainFile", [] (const auto& entry, const auto& plain) { std::error_code e; std::filesystem::rename (plain, entry, e); return ! e; }, true },
    { "Subfolder", [] (const auto& entry, const auto&) { std::error_code e; return std::filesystem::create_directory (entry, e); }, false },

    // A Windows program makes no FIFOs or devices in a folder, and symbolic links only with a
    // privilege (under Wine, none at all).
   #if ! JUCE_WINDOWS
    { "LinkToAPlainFile", [] (const auto& entry, const auto& plain) { return ::symlink (plain.c_str(), entry.c_str()) == 0; }, true },
    { "Fifo", [] (const auto& entry, const auto&) { return ::mkfifo (entry.c_str(), 0644) == 0; }, false },
    { "LinkToDevZero", [] (const auto& entry, const auto&) { return ::symlink ("/dev/zero", entry.c_str()) == 0; }, false },
    { "Socket", [] (const auto& entry, const auto&) { return makeSocket (entry.c_str()); }, false },
    { "DanglingLink", [] (const auto& entry, const auto&) { return ::symlink ("Gone.wdlpreset", entry.c_str()) == 0; }, false },
    { "LoopingLink", [] (const auto& entry, const auto&) { return ::symlink (entry.c_str(), entry.c_str()) == 0; }, false },
   #endif
};

class PresetFolderEntry : public PresetStore,
                          public ::testing::WithParamInterface<FolderEntry>
{
};

TEST_P (PresetFolderEntry, IsListedAndLoadsOnlyWhenItLeadsToAPlainFile)
{
    const auto& c = GetParam();

    // The plain file lies outside the folder, as a preset shared from elsewhere would.
    const auto plain = folder.getSiblingFile ("Shared.wdlpreset");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (plain.replaceWithText ("<BRINDLEX_PRESET dist=\"7.0\"/>"));
    // The entry sits where a preset named "Entry" would be, and either points at the shared file,
    // replaces it, or is some other kind of entry.
    ASSERT_TRUE (c.make (pathOf (presetFile ("Entry")), pathOf (plain)));

    setValue (ParamIDs::dist, 1.0f);
    manager().currentPresetName = "Before";

    // A FIFO with no writer or a link to /dev/zero could block or read forever, so both calls run
    // under this limit.
    constexpr std::chrono::seconds limit { 20 };
    EXPECT_EQ (finishedWithin (limit, [this] { return manager().getPresetNames(); }),
               c.isPreset ? juce::StringArray ("Entry") : juce::StringArray());
    EXPECT_EQ (finishedWithin (limit, [this] { return manager().loadPreset ("Entry"); }), c.isPreset);

    // A refused entry leaves dist at 1.0 and the name at "Before".
    EXPECT_EQ (value (ParamIDs::dist), c.isPreset ? 7.0f : 1.0f);
    EXPECT_EQ (manager().currentPresetName, c.isPreset ? "Entry" : "Before");

    // The framework takes a socket for a folder, and would leave it behind.
    std::error_code e;
    std::filesystem::remove (pathOf (presetFile ("Entry")), e);
}

INSTANTIATE_TEST_SUITE_P (Kinds, PresetFolderEntry, ::testing::ValuesIn (folderEntries), CaseName());

//==============================================================================
TEST_F (PresetStore, DeletingTheCurrentPresetRemovesItAndClearsTheName)
{
    ASSERT_TRUE (manager().savePreset ("Other"));
    ASSERT_TRUE (manager().savePreset ("Lead"));

    manager().deletePreset ("Lead");

    EXPECT_EQ (manager().getPresetNames(), juce::StringArray ("Other"));
    // Deleting the preset named as current clears the name.
    EXPECT_EQ (manager().currentPresetName, "");
}

TEST_F (PresetStore, DeletingTheCurrentPresetClearsTheNameEvenWhenItsFileIsGone)
{
    ASSERT_TRUE (manager().savePreset ("Lead"));
    // The file is removed behind the manager's back, and the delete must still clear the name.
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
    // Deleting a different preset leaves the current name alone.
    EXPECT_EQ (manager().currentPresetName, "Lead");
}

TEST_F (PresetStore, DeleteLeavesAFolderNamedLikeAPreset)
{
    // A directory with the preset's file name must survive a delete of that preset.
    ASSERT_TRUE (presetFile ("Lead").createDirectory().wasOk());

    manager().deletePreset ("Lead");

    EXPECT_TRUE (presetFile ("Lead").isDirectory());
}

} // namespace
} // namespace pellax
