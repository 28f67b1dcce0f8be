#include "tests/app/JackServer.h"

#include <atomic>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pellax
{
namespace
{

std::string uniqueServerName()
{
    static std::atomic<int> counter { 0 };
    return "brindlex-e2e-" + std::to_string (getpid()) + "-" + std::to_string (++counter);
}

} // namespace

JackServer::JackServer (int sampleRate, int periodFrames, const std::string& logFile)
    : serverName (uniqueServerName())
{
    // Released by the kernel however this process ends.
    lockFile = open ("/tmp/brindlex-e2e-jack.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);

    // A turn lasts seconds; after a few minutes the holder is stuck, and this run goes ahead.
    for (int tries = 0; lockFile >= 0 && flock (lockFile, LOCK_EX | LOCK_NB) != 0 && tries < 1800; ++tries)
        usleep (100 * 1000);

    process.start ({ "jackd",
                     "--no-realtime",
                     "--name", serverName,
                     // A loaded CI machine can stall a client for a while; the default half second
                     // would have the server throw the app out of the graph.
                     "--timeout", "10000",
                     // Wait for every client each cycle, so that a slow cycle is late, not lost.
                     "--sync",
                     "-d", "dummy",
                     "--rate", std::to_string (sampleRate),
                     "--period", std::to_string (periodFrames),
                     "--capture", "2",
                     "--playback", "2" },
                   // As root, jackd would otherwise ask D-Bus to reserve a sound card first.
                   { { "JACK_NO_AUDIO_RESERVATION", "1" } },
                   logFile);
}

JackServer::~JackServer()
{
    process.stop();

    if (lockFile >= 0)
        close (lockFile);
}

std::vector<std::pair<std::string, std::string>> JackServer::clientEnvironment() const
{
    return { { "JACK_DEFAULT_SERVER", serverName }, { "JACK_NO_START_SERVER", "1" } };
}

} // namespace pellax
