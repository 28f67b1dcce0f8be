/*
 * A JACK client that plays a sine computed from the frame index on each output port and copies
 * each input port into buffers sized before activation, both inside the server's process callback.
 * Test code on other threads reads the results through framesDone, recorded and played. open has
 * to succeed first: it connects with retries, sizes the buffers from the server's rate, registers
 * the ports and only then activates. The frame counter is written by the callback with release
 * ordering and read with acquire, so every sample below it is visible to the reader. patchThrough
 * wires another client between the probe's outputs and its recording inputs.
 */
#include "tests/app/JackProbe.h"

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

namespace pellax
{

// Holds everything the realtime callback touches; it lives on the heap behind the probe's
// unique_ptr, so the address handed to JACK as the callback argument stays put.
struct JackProbe::Client
{
    int frequencyHz = 0;
    float amplitude = 0.0f;
    double maxSeconds = 0.0;

    // Null until open connects; the destructor tears down only a handle that was opened.
    jack_client_t* handle = nullptr;
    jack_port_t* outputs[numChannels] {};
    jack_port_t* inputs[numChannels] {};
    int rate = 0;

    // Filled before activation and never resized, so the process callback only writes into it.
    std::vector<float> recording[numChannels];
    // Frames the buffers hold, maxSeconds times the rate: 2.5 s at 48000 Hz gives 120000.
    int64_t capacity = 0;
    // Written only by process and capped at capacity, so it never points past the buffers.
    std::atomic<int64_t> frames { 0 };

    // Example: 440 Hz at 48000 Hz, frame 48001 gives 48001 * 440 % 48000 = 440, the same step as
    // frame 1. Needs rate set by open, since it divides by it.
    float sampleAt (int64_t frame) const
    {
        // Whole-number frequency and rate: the phase repeats exactly after one second, so it is
        // computed from the frame's place within the second and stays exact however long the
        // probe runs.
        const auto step = (frame * frequencyHz) % rate;
        return (float) (amplitude * std::sin (2.0 * M_PI * (double) step / (double) rate));
    }

    // Runs on JACK's thread once per cycle; start is the index of the cycle's first frame, so
    // playing and recording stay frame-aligned.
    static int process (jack_nframes_t count, void* arg)
    {
        auto& self = *static_cast<Client*> (arg);
        // Relaxed is enough here because this thread is the only writer.
        const auto start = self.frames.load (std::memory_order_relaxed);
        const auto n = (int64_t) count;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            // Port buffers are valid only within this call and hold count frames.
            auto* out = static_cast<float*> (jack_port_get_buffer (self.outputs[ch], count));
            const auto* in = static_cast<const float*> (jack_port_get_buffer (self.inputs[ch], count));

            for (int64_t i = 0; i < n; ++i)
            {
                out[i] = self.sampleAt (start + i);

                // Past capacity the probe keeps playing but stops storing.
                if (start + i < self.capacity)
                    self.recording[ch][(size_t) (start + i)] = in[i];
            }
        }

        // Example: capacity 1000, start 960, count 64 stores 1000, not 1024.
        self.frames.store (std::min (start + n, self.capacity), std::memory_order_release);
        return 0;
    }

    // Deactivating first stops the callback before the buffers it writes are destroyed with the
    // members.
    ~Client()
    {
        if (handle != nullptr)
        {
            jack_deactivate (handle);
            jack_client_close (handle);
        }
    }
};

JackProbe::JackProbe (int frequencyHz, float amplitude, double maxSeconds)
    : client (std::make_unique<Client>())
{
    client->frequencyHz = frequencyHz;
    client->amplitude = amplitude;
    client->maxSeconds = maxSeconds;
}

JackProbe::~JackProbe() = default;

// The deadline is checked only after a failed attempt, so even a timeout of zero makes one
// attempt.
bool JackProbe::open (const std::string& serverName, const std::string& clientName, int timeoutMs, std::string& error)
{
    // Failed attempts while the server comes up are expected; libjack would print each one.
    jack_set_error_function ([] (const char*) {});
    jack_set_info_function ([] (const char*) {});

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    // The server takes a moment to come up after its process starts.
    while (client->handle == nullptr)
    {
        jack_status_t status {};
        // JackNoStartServer keeps libjack from launching a server of its own; JackUseExactName
        // fails instead of taking a different name when this one is in use.
        client->handle = jack_client_open (clientName.c_str(),
                                           (jack_options_t) (JackNoStartServer | JackServerName | JackUseExactName),
                                           &status, serverName.c_str());

        if (client->handle == nullptr)
        {
            if (std::chrono::steady_clock::now() >= end)
            {
                error = "no JACK server \"" + serverName + "\" answered (status " + std::to_string ((int) status) + ")";
                return false;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
    }

    // The capacity can only be known once the server reports its rate.
    client->rate = (int) jack_get_sample_rate (client->handle);
    client->capacity = (int64_t) (client->maxSeconds * client->rate);

    // Allocated before activation so that the callback never has to allocate.
    for (auto& channel : client->recording)
        channel.assign ((size_t) client->capacity, 0.0f);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        // Ports are numbered from 1: play_1, record_1, play_2, record_2.
        const auto suffix = std::to_string (ch + 1);
        client->outputs[ch] = jack_port_register (client->handle, ("play_" + suffix).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        client->inputs[ch] = jack_port_register (client->handle, ("record_" + suffix).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);

        // The handle stays open on this failure; the destructor closes it.
        if (client->outputs[ch] == nullptr || client->inputs[ch] == nullptr)
        {
            error = "could not register the probe's ports";
            return false;
        }
    }

    // The callback has to be set before activation; if setting it fails, activation is not tried.
    if (jack_set_process_callback (client->handle, Client::process, client.get()) != 0 || jack_activate (client->handle) != 0)
    {
        error = "could not start the probe";
        return false;
    }

    return true;
}

// Zero until open has connected.
int JackProbe::sampleRate() const { return client->rate; }

int JackProbe::bufferSize() const
{
    return client->handle != nullptr ? (int) jack_get_buffer_size (client->handle) : 0;
}

bool JackProbe::serverIsRealtime() const
{
    return client->handle != nullptr && jack_is_realtime (client->handle) != 0;
}

std::vector<std::string> JackProbe::portsOf (const std::string& clientName, bool inputs) const
{
    std::vector<std::string> names;

    if (client->handle == nullptr)
        return names;

    // jack_get_ports takes a regular expression; the anchor and colon match only ports whose full
    // name begins with this client's name.
    const auto pattern = "^" + clientName + ":";
    const char** ports = jack_get_ports (client->handle, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                         inputs ? JackPortIsInput : JackPortIsOutput);

    if (ports != nullptr)
    {
        for (auto** p = ports; *p != nullptr; ++p)
            names.emplace_back (*p);

        // The array returned by libjack is released with jack_free.
        jack_free (ports);
    }

    return names;
}

bool JackProbe::patchThrough (const std::string& clientName, std::string& error)
{
    const auto theirInputs = portsOf (clientName, true);
    const auto theirOutputs = portsOf (clientName, false);

    // Only the first numChannels ports of each kind are used; extra ports are left alone.
    if ((int) theirInputs.size() < numChannels || (int) theirOutputs.size() < numChannels)
    {
        error = clientName + " has " + std::to_string (theirInputs.size()) + " inputs and "
              + std::to_string (theirOutputs.size()) + " outputs";
        return false;
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const std::string ours (jack_port_name (client->outputs[ch]));
        const std::string recorder (jack_port_name (client->inputs[ch]));

        // Two links per channel: probe output ch to their input ch, and their output ch to probe
        // input ch.
        for (const auto& [source, destination] : { std::pair { ours, theirInputs[(size_t) ch] },
                                                   std::pair { theirOutputs[(size_t) ch], recorder } })
        {
            const auto result = jack_connect (client->handle, source.c_str(), destination.c_str());

            // EEXIST means the link is already there, which is what lets the call be repeated.
            if (result != 0 && result != EEXIST)
            {
                error = "cannot connect " + source + " to " + destination;
                return false;
            }
        }

        auto* theirPort = jack_port_by_name (client->handle, theirInputs[(size_t) ch].c_str());
        const char** feeds = theirPort != nullptr ? jack_port_get_all_connections (client->handle, theirPort) : nullptr;

        if (feeds != nullptr)
        {
            // Every source other than the probe's own output is cut from their input, so it hears
            // the probe alone.
            for (auto** feed = feeds; *feed != nullptr; ++feed)
                if (ours != *feed)
                    jack_disconnect (client->handle, *feed, theirInputs[(size_t) ch].c_str());

            jack_free (feeds);
        }
    }

    return true;
}

int64_t JackProbe::framesDone() const
{
    // Acquire pairs with the callback's release store, making all recorded samples below this
    // count readable.
    return client->frames.load (std::memory_order_acquire);
}

float JackProbe::playedSample (int64_t frame) const
{
    // Uses the same formula as the callback, so any frame works, including frames not yet played.
    return client->sampleAt (frame);
}

std::vector<float> JackProbe::recorded (int channel, int64_t from, int count) const
{
    // Example: with 1000 frames done, from 900 and count 100 succeeds; count 101 gives an empty
    // vector.
    if (channel < 0 || channel >= numChannels || from < 0 || from + count > framesDone())
        return {};

    const auto& source = client->recording[channel];
    return { source.begin() + from, source.begin() + from + count };
}

std::vector<float> JackProbe::played (int64_t from, int count) const
{
    // Computed without the server, from the frame index alone.
    std::vector<float> samples ((size_t) count);

    for (int i = 0; i < count; ++i)
        samples[(size_t) i] = client->sampleAt (from + i);

    return samples;
}

} // namespace pellax
