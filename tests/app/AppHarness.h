#pragma once

#include "tests/app/SpawnedProcess.h"
#include "tests/app/X11Session.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pellax
{

using Environment = std::vector<std::pair<std::string, std::string>>;

// Polls the condition every pollMs until it holds or timeoutMs have passed.
bool waitUntil (const std::function<bool()>& condition, int timeoutMs, int pollMs = 50);

// The last lines of a log file, for failure messages.
std::string tailOfFile (const juce::File& file, int maxLines = 30);

// An X server of the test's own. The tests click, type and read pixels; on a display shared
// with other test programs running in parallel, their windows could cover the app or take the
// keyboard focus in the middle of a gesture.
class PrivateDisplay
{
public:
    explicit PrivateDisplay (const juce::File& logFile);

    bool isReady() const { return ! displayName.empty(); }
    const std::string& name() const { return displayName; }
    const juce::File& log() const { return logFile; }

private:
    juce::File logFile;
    SpawnedProcess server;
    std::string displayName;
};

// Openbox on a display, as on a desktop: it frames the app's windows and makes each new one
// the active window, with the keyboard focus, as soon as it is mapped.
class WindowManager
{
public:
    WindowManager (const X11Session& x11, const std::string& displayName, const juce::File& logFile);

    bool isReady() const { return ready; }
    const juce::File& log() const { return logFile; }

private:
    juce::File logFile;
    SpawnedProcess process;
    bool ready = false;
};

// The stand-alone shell's settings file, as the app finds it under HOME.
juce::File appSettingsFile();

// The folder the app keeps its presets in.
juce::File presetFolder();

// A saved audio set-up, as the shell's device manager writes it: the JACK device type with the
// server's "system" client for input and output, two channels each way.
std::unique_ptr<juce::XmlElement> jackAudioSetup();

// A saved audio set-up with no device at all: the app opens no audio and makes no sound.
std::unique_ptr<juce::XmlElement> silentAudioSetup();

// Replaces the settings file with one holding only this audio set-up and input muting, as a
// user's first run would have left it after choosing them in the audio settings.
void writeAppSettings (const juce::XmlElement& audioSetup, bool muteInput);

// Where the editor sits on the screen, in root coordinates.
struct EditorPlace
{
    int x = 0, y = 0, width = 0, height = 0;

    // Design space (the pedal picture, 768 wide) to screen: what the user sees at design (dx, dy).
    float scale() const { return (float) width / 768.0f; }
    int screenX (float designX) const { return x + (int) (scale() * designX); }
    int screenY (float designY) const { return y + (int) (scale() * designY + 28.0f); }
};

// The built app, running on the given display, with its window found.
class RunningApp
{
public:
    RunningApp (X11Session& x11, const std::string& displayName, Environment extraEnvironment, juce::File logFile);
    ~RunningApp() = default;

    // Starts the app and waits for its main window. Fills error on failure.
    bool start (std::string& error);

    X11Session::Window window() const { return mainWindow; }
    bool isRunning() { return process.isRunning(); }
    int pid() const { return process.pid(); }

    // Finds the editor in the window once it has painted: its top bar is edged by three rows
    // of the editor's ground colour, wider than anything else in the window. Empty until then.
    std::optional<EditorPlace> locateEditor() const;

    // Waits for the editor to show at this size; the last place seen in any case. The first
    // time, the editor is found on the screen; that also tells the window's frame around it,
    // and from then on the editor's size is the window's less the frame. The window's size is
    // known the moment it changes, while the pixels of a grown window stay blank until the app
    // has handled the server's request to paint them (see waitFor).
    std::optional<EditorPlace> waitForEditor (int width, int height, int timeoutMs);

    // Waits for something the app is to do in answer to input, polling every pollMs.
    //
    // The app can miss input for a while: when Xlib reads events into the app's queue during
    // a round trip the app makes for its own drawing, the app sleeps on a quiet connection
    // until the next event arrives. On a desktop the next mouse movement brings one; here
    // nothing would, so every half second the wait sends the app an event that means nothing.
    bool waitFor (const std::function<bool()>& condition, int timeoutMs, int pollMs = 5);

    // Closes the window as a window manager's close button does and waits for the process to end.
    SpawnedProcess::Status quit (int timeoutMs = 20000);

    std::string logTail() const { return tailOfFile (logFile); }

private:
    X11Session& x11;
    std::string displayName;
    Environment environment;
    juce::File logFile;
    SpawnedProcess process;
    X11Session::Window mainWindow = 0;

    struct Frame
    {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    std::optional<Frame> frame;
};

} // namespace pellax
