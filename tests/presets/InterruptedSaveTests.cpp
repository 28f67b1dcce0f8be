#include "tests/presets/PresetStore.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pellax
{
namespace
{

// The two calls that end a save: the flush to the disk and the move into place. This program
// defines them over the C library's, so a test can make one fail, or stop the process there as
// a crash or a power cut would.
enum class Call { none, fsync, rename };
enum class Fault { fail, stop };

struct Injected
{
    Call call = Call::none;
    Fault fault = Fault::fail;
};

Injected injected;

bool strikes (Call call)
{
    if (injected.call != call)
        return false;

    if (injected.fault == Fault::stop)
        ::raise (SIGKILL);

    errno = EIO;
    return true;
}

template <typename Function>
Function* libraryCall (const char* name)
{
    return reinterpret_cast<Function*> (::dlsym (RTLD_NEXT, name));
}

} // namespace
} // namespace pellax

extern "C" int fsync (int fd)
{
    return pellax::strikes (pellax::Call::fsync) ? -1 : pellax::libraryCall<int (int)> ("fsync") (fd);
}

extern "C" int rename (const char* from, const char* to) noexcept
{
    return pellax::strikes (pellax::Call::rename) ? -1 : pellax::libraryCall<int (const char*, const char*)> ("rename") (from, to);
}

namespace pellax
{
namespace
{

struct InterruptedCase
{
    const char* what;
    Call call;
};

const InterruptedCase interruptedCases[] {
    { "AtTheFlush", Call::fsync },
    { "AtTheMove", Call::rename },
};

// An older "Lead" and a "Clean" beside it, then a save of "Lead" with other values.
class InterruptedSave : public PresetStore,
                        public ::testing::WithParamInterface<InterruptedCase>
{
protected:
    void SetUp() override
    {
        PresetStore::SetUp();

        setValue (ParamIDs::dist, 2.0f);
        ASSERT_TRUE (manager().savePreset ("Clean"));
        ASSERT_TRUE (manager().savePreset ("Lead"));
        oldLead = bytesOf (presetFile ("Lead"));

        setValue (ParamIDs::dist, 8.0f);
        manager().currentPresetName = "Before";
    }

    void TearDown() override { injected = {}; }

    void expectTheOldPresets()
    {
        EXPECT_EQ (bytesOf (presetFile ("Lead")), oldLead);
        EXPECT_EQ (manager().getPresetNames(), juce::StringArray ({ "Clean", "Lead" }));

        ASSERT_TRUE (manager().loadPreset ("Lead"));
        EXPECT_EQ (value (ParamIDs::dist), 2.0f);
    }

    std::string oldLead;
};

TEST_P (InterruptedSave, FailingSaveLeavesTheOldFileAndNothingElse)
{
    injected = { GetParam().call, Fault::fail };
    EXPECT_FALSE (manager().savePreset ("Lead"));
    injected = {};

    EXPECT_EQ (manager().currentPresetName, "Before");
    EXPECT_EQ (folderContents(), juce::StringArray ({ "Clean.wdlpreset", "Lead.wdlpreset" }));
    expectTheOldPresets();
}

TEST_P (InterruptedSave, StoppedSaveLeavesTheOldFileAndNoNewPreset)
{
    const auto child = ::fork();
    ASSERT_NE (child, -1);

    if (child == 0)
    {
        injected = { GetParam().call, Fault::stop };
        manager().savePreset ("Lead");
        std::_Exit (0);
    }

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGKILL) << "the save did not reach the call";

    expectTheOldPresets();

    // What the stopped save left behind is its temporary file, never listed, already holding
    // the whole new text.
    auto contents = folderContents();
    contents.removeString ("Clean.wdlpreset");
    contents.removeString ("Lead.wdlpreset");
    ASSERT_EQ (contents.size(), 1);
    EXPECT_FALSE (contents[0].endsWith (".wdlpreset"));

    setValue (ParamIDs::dist, 8.0f);
    ASSERT_TRUE (manager().savePreset ("Lead"));
    EXPECT_EQ (bytesOf (folder.getChildFile (contents[0])), bytesOf (presetFile ("Lead")));
}

INSTANTIATE_TEST_SUITE_P (Calls, InterruptedSave, ::testing::ValuesIn (interruptedCases), CaseName());

} // namespace
} // namespace pellax
