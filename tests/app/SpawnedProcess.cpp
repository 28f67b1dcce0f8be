/*
 * Runs a child program through fork and execvpe and follows it with non-blocking waitpid. start
 * builds the argument and environment arrays before forking. isRunning polls the child and records
 * its end once through reap; waitForExit polls every 10 ms, and stop sends SIGTERM and then
 * SIGKILL. childPid keeps its value after the child ends, so one object can launch only once.
 */
#include "tests/app/SpawnedProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pellax
{

std::string SpawnedProcess::Status::describe() const
{
    if (! finished)
        return "still running";

    if (exited)
        return "exited with code " + std::to_string (exitCode);

    return std::string ("killed by signal ") + std::to_string (signal) + " (" + strsignal (signal) + ")";
}

SpawnedProcess::~SpawnedProcess()
{
    stop();
}

bool SpawnedProcess::start (const std::vector<std::string>& argv,
                            const std::vector<std::pair<std::string, std::string>>& extraEnvironment,
                            const std::string& logFile)
{
    // Refuses a second launch and an empty command.
    if (childPid != 0 || argv.empty())
        return false;

    // Everything the child needs is built before fork(): between fork() and exec() a child of
    // a threaded program may only make async-signal-safe calls.
    std::vector<std::string> environment;

    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry (*e);
        bool overridden = false;

        // Matches on the name plus "=", so an override of PATH does not drop PATHX.
        for (const auto& [name, value] : extraEnvironment)
            overridden = overridden || entry.compare (0, name.size() + 1, name + "=") == 0;

        if (! overridden)
            environment.push_back (entry);
    }

    // Overrides go in after the filtered copy, so each named variable appears once with its new
    // value.
    for (const auto& [name, value] : extraEnvironment)
        environment.push_back (name + "=" + value);

    std::vector<char*> args, envp;

    // These pointers point into argv and environment, which outlive the fork and exec.
    for (const auto& a : argv)
        args.push_back (const_cast<char*> (a.c_str()));

    for (const auto& e : environment)
        envp.push_back (const_cast<char*> (e.c_str()));

    args.push_back (nullptr);
    envp.push_back (nullptr);

    // O_CLOEXEC keeps these descriptors out of the exec'd program; the dup2 copies on 0 to 2 do
    // not carry the flag, so stdio survives the exec.
    const int output = logFile.empty() ? open ("/dev/null", O_WRONLY | O_CLOEXEC)
                                       : open (logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int input = open ("/dev/null", O_RDONLY | O_CLOEXEC);
    // Captured before fork so the child can tell whether its parent was already gone.
    const pid_t parent = getpid();

    const pid_t pid = fork();

    if (pid == 0)
    {
        // Dies with the test program, however that ends.
        prctl (PR_SET_PDEATHSIG, SIGKILL);

        // If the parent died before prctl ran, no death signal would ever arrive, and getppid no
        // longer matches; the child quits instead.
        if (getppid() != parent)
            _exit (127);

        sigset_t none;
        sigemptyset (&none);
        // The blocked-signal mask and an ignored SIGPIPE both carry across exec, so they are reset
        // to let the new program see signals normally.
        sigprocmask (SIG_SETMASK, &none, nullptr);
        signal (SIGPIPE, SIG_DFL);

        dup2 (input, STDIN_FILENO);
        dup2 (output, STDOUT_FILENO);
        dup2 (output, STDERR_FILENO);

        execvpe (args[0], args.data(), envp.data());
        // Reached only when exec fails.
        _exit (127);
    }

    close (output);
    close (input);

    if (pid < 0)
        return false;

    childPid = pid;
    // The status is reset when a new child starts.
    status = {};
    return true;
}

void SpawnedProcess::reap (int waitStatus)
{
    status.finished = true;
    status.exited = WIFEXITED (waitStatus);
    status.exitCode = status.exited ? WEXITSTATUS (waitStatus) : -1;
    status.signal = WIFSIGNALED (waitStatus) ? WTERMSIG (waitStatus) : 0;
}

bool SpawnedProcess::isRunning()
{
    if (childPid == 0 || status.finished)
        return false;

    int waitStatus = 0;
    const auto result = waitpid (childPid, &waitStatus, WNOHANG);

    // waitpid returns the pid once the child has ended and 0 while it still runs; any other result
    // counts as not running, without marking the child finished.
    if (result == childPid)
    {
        reap (waitStatus);
        return false;
    }

    return result == 0;
}

SpawnedProcess::Status SpawnedProcess::waitForExit (int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (isRunning())
    {
        if (std::chrono::steady_clock::now() >= end)
            return status;

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    return status;
}

void SpawnedProcess::stop (int graceMs)
{
    if (! isRunning())
        return;

    kill (childPid, SIGTERM);

    // graceMs is allowed twice: once after SIGTERM and again after SIGKILL.
    if (! waitForExit (graceMs).finished)
    {
        kill (childPid, SIGKILL);
        waitForExit (graceMs);
    }
}

} // namespace pellax
