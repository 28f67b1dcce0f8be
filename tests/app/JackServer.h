#pragma once

#include "tests/app/SpawnedProcess.h"

#include <string>

namespace pellax
{

// A private JACK server on the dummy back-end: a steady clock and no sound hardware. It runs
// without realtime scheduling (containers and CI grant none, even to root) under a name of
// its own, so that parallel test runs and a user's own server never meet.
//
// libjack names a client's sockets after the client alone, not after its server, so two
// clients of the same name clash even on different servers; the app's names are fixed. The
// server therefore holds a machine-wide lock for its whole life, and test runs that meet
// take turns.
class JackServer
{
public:
    JackServer (int sampleRate, int periodFrames, const std::string& logFile);
    ~JackServer();

    JackServer (const JackServer&) = delete;
    JackServer& operator= (const JackServer&) = delete;

    bool isRunning() { return process.isRunning(); }
    const std::string& name() const { return serverName; }

    // What a client needs in its environment to find this server and no other.
    std::vector<std::pair<std::string, std::string>> clientEnvironment() const;

private:
    int lockFile = -1;
    std::string serverName;
    SpawnedProcess process;
};

} // namespace pellax
