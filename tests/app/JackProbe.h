#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pellax
{

// A JACK client standing in for a guitar and a recorder: from the moment it is activated it
// plays a sine on each of its outputs and records each of its inputs, frame by frame, so
// that recorded frame n and played frame n belong to the same JACK cycle.
class JackProbe
{
public:
    static constexpr int numChannels = 2;

    JackProbe (int frequencyHz, float amplitude, double maxSeconds);
    ~JackProbe();

    JackProbe (const JackProbe&) = delete;
    JackProbe& operator= (const JackProbe&) = delete;

    // Connects to the named server, retrying until it answers or the time runs out, then
    // registers the ports and starts. Fills error on failure.
    bool open (const std::string& serverName, const std::string& clientName, int timeoutMs, std::string& error);

    int sampleRate() const;
    int bufferSize() const;
    bool serverIsRealtime() const;

    // Names of the ports of another client, in the server's order: its inputs or its outputs.
    std::vector<std::string> portsOf (const std::string& clientName, bool inputs) const;

    // Feeds the client's first inputs from this probe's outputs and records its first outputs;
    // anything else feeding those inputs is disconnected, so that they hear the probe alone.
    // Safe to repeat. False, with error, while the client has too few ports or a connection fails.
    bool patchThrough (const std::string& clientName, std::string& error);

    // Frames played and recorded so far.
    int64_t framesDone() const;

    // The sample the probe played at this frame; the same on every channel.
    float playedSample (int64_t frame) const;

    // Recorded samples of one channel, frames [from, from + count); empty if not recorded yet.
    std::vector<float> recorded (int channel, int64_t from, int count) const;

    // The played signal over the same frames.
    std::vector<float> played (int64_t from, int count) const;

private:
    struct Client;
    std::unique_ptr<Client> client;
};

} // namespace pellax
