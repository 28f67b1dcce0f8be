// The built app in a JACK graph: a probe client plays a sine into it and records what
// comes back, before and after the footswitch is clicked on screen.

#include "tests/app/AppHarness.h"
#include "tests/app/JackProbe.h"
#include "tests/app/JackServer.h"
#include "tests/app/SignalAnalysis.h"

#include <gtest/gtest.h>

namespace pellax
{
namespace
{

constexpr int sampleRate = 48000;
constexpr int periodFrames = 256;
constexpr int sineHz = 220;
constexpr float sineAmplitude = 0.3f;

// The processor's latency at any rate: 4x oversampling rounded to whole samples.
constexpr int processorLatency = 6;

// 4800 frames hold exactly 22 periods of 220 Hz at 48 kHz: every harmonic falls on a DFT bin.
constexpr int analysisFrames = 4800;

// Longest delay looked for: the processor's latency plus a few JACK periods.
constexpr int maxDelay = processorLatency + 8 * periodFrames;

juce::File logFile (const char* name)
{
    return juce::File ("~").getChildFile (name);
}

// The last analysisFrames frames recorded on one channel.
std::vector<float> latest (const JackProbe& probe, int channel)
{
    return probe.recorded (channel, probe.framesDone() - analysisFrames, analysisFrames);
}

struct DryMatch
{
    DelayMatch channel[JackProbe::numChannels];

    bool isExact() const
    {
        for (const auto& m : channel)
            if (m.delay < 0 || m.maxError != 0.0 || m.delay != channel[0].delay)
                return false;

        return true;
    }
};

DryMatch matchAgainstInput (const JackProbe& probe)
{
    const auto start = probe.framesDone() - 2 * analysisFrames;
    DryMatch result;

    for (int ch = 0; ch < JackProbe::numChannels; ++ch)
        result.channel[ch] = findDelay (probe.recorded (ch, start, 2 * analysisFrames), start, maxDelay,
                                        [&probe] (long long frame) { return probe.playedSample (frame); });

    return result;
}

TEST (StandaloneAppAudio, DistortsASineThroughJackAndPassesItUntouchedOnceTheFootswitchBypasses)
{
    PrivateDisplay display (logFile ("xvfb-audio.log"));
    ASSERT_TRUE (display.isReady()) << "cannot start Xvfb\n" << tailOfFile (display.log());

    X11Session x11 (display.name());
    ASSERT_TRUE (x11.isOpen() && x11.hasInputExtension());

    const auto jackLog = logFile ("jackd.log");
    JackServer server (sampleRate, periodFrames, jackLog.getFullPathName().toStdString());

    JackProbe probe (sineHz, sineAmplitude, 120.0);
    std::string error;
    ASSERT_TRUE (probe.open (server.name(), "probe", 20000, error)) << error << "\n" << tailOfFile (jackLog);
    EXPECT_FALSE (probe.serverIsRealtime());
    ASSERT_EQ (probe.sampleRate(), sampleRate);
    ASSERT_EQ (probe.bufferSize(), periodFrames);

    juce::File ("~/.config").deleteRecursively();
    writeAppSettings (*jackAudioSetup(), false);

    RunningApp app (x11, display.name(), server.clientEnvironment(), logFile ("app-audio.log"));
    ASSERT_TRUE (app.start (error)) << error;

    // The app registers its JACK ports when it opens the device; then the probe takes over
    // the app's inputs.
    ASSERT_TRUE (waitUntil ([&] { return probe.patchThrough ("Brindlex", error); }, 30000))
        << error << "\n" << app.logTail() << "\n" << tailOfFile (jackLog);

    // The device can still be starting: wait for sound to come back, then let the filters and
    // the parameter glides settle.
    ASSERT_TRUE (waitUntil ([&] { return rms (latest (probe, 0)) > 1.0e-3 && rms (latest (probe, 1)) > 1.0e-3; }, 20000))
        << "the app's outputs stay silent\n" << app.logTail();

    // JUCE connects the app to the server's own capture ports while it starts; they must
    // not add to the probe's signal.
    ASSERT_TRUE (probe.patchThrough ("Brindlex", error)) << error;
    const auto settled = probe.framesDone() + sampleRate / 2;
    ASSERT_TRUE (waitUntil ([&] { return probe.framesDone() >= settled; }, 10000));

    {
        SCOPED_TRACE ("effect on");
        const auto played = probe.played (probe.framesDone() - analysisFrames, analysisFrames);
        const auto cleanDistortion = harmonicDistortion (played, sineHz, sampleRate, 10);
        ASSERT_LT (cleanDistortion, 1.0e-4) << "the analysis itself is off";

        const auto left = latest (probe, 0);
        const auto right = latest (probe, 1);

        for (const auto* channel : { &left, &right })
        {
            ASSERT_EQ ((int) channel->size(), analysisFrames);
            EXPECT_GT (rms (*channel), 0.01);

            const auto fundamental = toneAmplitude (*channel, sineHz, sampleRate);
            const auto third = toneAmplitude (*channel, 3 * sineHz, sampleRate);
            EXPECT_GT (third, 0.05 * fundamental);
            EXPECT_GT (harmonicDistortion (*channel, sineHz, sampleRate, 10), 0.1);
        }

        // Never beyond full scale, start-up included.
        for (int ch = 0; ch < JackProbe::numChannels; ++ch)
            EXPECT_LE (peakMagnitude (probe.recorded (ch, 0, (int) probe.framesDone())), 1.0) << "channel " << ch;
    }

    // Bypass: a click in the middle of the footswitch pad (picture x 78..690, y 828..1242).
    const auto editor = app.waitForEditor (390, 715, 10000);
    ASSERT_TRUE (editor.has_value()) << "the editor does not show";
    ASSERT_EQ (editor->width, 390);
    x11.click (editor->screenX (384.0f), editor->screenY (1035.0f));

    // Within a few blocks the cross-fade has run its 10 ms and the output is the input again,
    // sample for sample, only later. Glitches of a loaded machine spoil single windows, so
    // the first clean one is taken.
    DryMatch dry;
    const auto matched = app.waitFor ([&]
                                      {
                                          dry = matchAgainstInput (probe);
                                          return dry.isExact();
                                      },
                                      15000, 100);

    for (int ch = 0; ch < JackProbe::numChannels; ++ch)
    {
        SCOPED_TRACE ("bypassed, channel " + std::to_string (ch));
        ASSERT_TRUE (matched) << "the output never became the delayed input; closest at delay "
                              << dry.channel[ch].delay << ", off by up to " << dry.channel[ch].maxError;

        // The processor's latency on top of whole JACK periods of round trip.
        const auto roundTrip = dry.channel[ch].delay - processorLatency;
        EXPECT_GT (roundTrip, 0);
        EXPECT_EQ (roundTrip % periodFrames, 0) << "delay " << dry.channel[ch].delay;
    }

    const auto status = app.quit();
    EXPECT_TRUE (status.finished && status.exited && status.exitCode == 0) << status.describe() << "\n" << app.logTail();
}

} // namespace
} // namespace pellax
