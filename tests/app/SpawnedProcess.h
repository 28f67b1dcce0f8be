#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pellax
{

// A child process that cannot outlive its test. juce::ChildProcess reports a crash as exit
// code 0 and leaves the child running when it goes out of scope; this one tells a signal
// from an exit, stops the child in its destructor (SIGTERM, then SIGKILL), and has the
// kernel kill the child should the test program itself die first.
class SpawnedProcess
{
public:
    struct Status
    {
        bool finished = false; // false: still running when the wait ran out
        bool exited = false;   // true: ended through exit(); false: killed by a signal
        int exitCode = -1;
        int signal = 0;

        std::string describe() const;
    };

    SpawnedProcess() = default;
    ~SpawnedProcess();

    SpawnedProcess (const SpawnedProcess&) = delete;
    SpawnedProcess& operator= (const SpawnedProcess&) = delete;

    // Starts argv[0] (a path, or a name looked up in PATH) with this process's environment plus
    // the given variables; stdout and stderr go to logFile (appended), or nowhere when empty.
    bool start (const std::vector<std::string>& argv,
                const std::vector<std::pair<std::string, std::string>>& extraEnvironment = {},
                const std::string& logFile = {});

    bool isRunning();

    // Waits up to timeoutMs for the child to end and reports how it ended.
    Status waitForExit (int timeoutMs);

    // Asks the child to stop, then kills it if it is still there after graceMs.
    void stop (int graceMs = 5000);

    int pid() const { return childPid; }

private:
    void reap (int status);

    int childPid = 0;
    Status status;
};

} // namespace pellax
