#include "tests/presets/PresetStore.h"

#if JUCE_WINDOWS
    #include <windows.h>
#else
    #include <cerrno>
    #include <csignal>
    #include <cstdio>
    #include <dlfcn.h>
#endif

namespace pellax
{
namespace
{

// The two calls that end a save: the flush to the disk and the move into place. This program
// stands in front of the system's (below), so a test can make one fail, or stop the process
// there as a crash or a power cut would.
enum class Call { none, flush, move };
enum class Fault { fail, stop };

struct Injected
{
    Call call = Call::none;
    Fault fault = Fault::fail;
};

Injected injected;

#if JUCE_WINDOWS
constexpr int stopCode = 86; // one the program never ends with otherwise
const auto stoppedThere = ::testing::ExitedWithCode (stopCode);

void stop() { ::TerminateProcess (::GetCurrentProcess(), stopCode); }
void reportFailure() { ::SetLastError (ERROR_IO_DEVICE); }
#else
const auto stoppedThere = ::testing::KilledBySignal (SIGKILL);

void stop() { ::raise (SIGKILL); }
void reportFailure() { errno = EIO; }

template <typename Function>
Function* libraryCall (const char* name)
{
    return reinterpret_cast<Function*> (::dlsym (RTLD_NEXT, name));
}
#endif

bool strikes (Call call)
{
    if (injected.call != call)
        return false;

    if (injected.fault == Fault::stop)
        stop();

    reportFailure();
    return true;
}

} // namespace
} // namespace pellax

#if JUCE_WINDOWS

// Windows has no symbol interposition. The test program is linked with --wrap for the import
// pointers of the calls the framework flushes with and the C++ runtime renames with
// (tests/CMakeLists.txt), so those calls come through here.
extern "C"
{
extern BOOL (WINAPI* __real___imp_FlushFileBuffers) (HANDLE);
extern BOOL (WINAPI* __real___imp_MoveFileExW) (LPCWSTR, LPCWSTR, DWORD);

BOOL WINAPI injectedFlushFileBuffers (HANDLE file)
{
    return pellax::strikes (pellax::Call::flush) ? FALSE : __real___imp_FlushFileBuffers (file);
}

BOOL WINAPI injectedMoveFileExW (LPCWSTR from, LPCWSTR to, DWORD flags)
{
    return pellax::strikes (pellax::Call::move) ? FALSE : __real___imp_MoveFileExW (from, to, flags);
}

BOOL (WINAPI* __wrap___imp_FlushFileBuffers) (HANDLE) = injectedFlushFileBuffers;
BOOL (WINAPI* __wrap___imp_MoveFileExW) (LPCWSTR, LPCWSTR, DWORD) = injectedMoveFileExW;
}

#else

// Defined over the C library's.
extern "C" int fsync (int fd)
{
    return pellax::strikes (pellax::Call::flush) ? -1 : pellax::libraryCall<int (int)> ("fsync") (fd);
}

extern "C" int rename (const char* from, const char* to) noexcept
{
    return pellax::strikes (pellax::Call::move) ? -1 : pellax::libraryCall<int (const char*, const char*)> ("rename") (from, to);
}

#endif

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
    { "AtTheFlush", Call::flush },
    { "AtTheMove", Call::move },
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

    // Saves "Lead" with the fault at this case's call.
    bool saveWith (Fault fault)
    {
        injected = { GetParam().call, fault };
        const auto saved = manager().savePreset ("Lead");
        injected = {};
        return saved;
    }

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
    EXPECT_FALSE (saveWith (Fault::fail));

    EXPECT_EQ (manager().currentPresetName, "Before");
    EXPECT_EQ (folderContents(), juce::StringArray ({ "Clean.wdlpreset", "Lead.wdlpreset" }));
    expectTheOldPresets();
}

TEST_P (InterruptedSave, StoppedSaveLeavesTheOldFileAndNoNewPreset)
{
    // The save runs in a child process: a fork, or on Windows this program run again up to here.
    ASSERT_EXIT (saveWith (Fault::stop), stoppedThere, "") << "the save did not reach the call";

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
