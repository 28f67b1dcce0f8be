#include "tests/presets/BytesRead.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

    #include <atomic>
    #include <windows.h>

namespace
{
std::atomic<std::size_t> bytesFromFiles { 0 };
} // namespace

// Wine keeps no count of a process's reads (its I/O counters stay at zero). The test program is
// linked with --wrap for the import pointer of the call the framework reads files with
// (tests/CMakeLists.txt), so every read of a preset comes through here.
extern "C"
{
extern BOOL (WINAPI* __real___imp_ReadFile) (HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);

BOOL WINAPI countedReadFile (HANDLE file, LPVOID buffer, DWORD size, LPDWORD bytes, LPOVERLAPPED overlapped)
{
    const auto result = __real___imp_ReadFile (file, buffer, size, bytes, overlapped);

    if (bytes != nullptr)
        bytesFromFiles += *bytes;

    return result;
}

BOOL (WINAPI* __wrap___imp_ReadFile) (HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) = countedReadFile;
}

std::size_t pellax::bytesRead()
{
    return bytesFromFiles;
}

#else

    #include <fstream>
    #include <string>

std::size_t pellax::bytesRead()
{
    std::ifstream io ("/proc/self/io");
    std::string key;
    std::size_t count = 0;

    while (io >> key >> count)
        if (key == "rchar:")
            return count;

    return 0;
}

#endif
