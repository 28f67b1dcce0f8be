/*
 * Drives the built stand-alone app from outside for the tests: it starts a private Xvfb server
 * and, when wanted, Openbox, writes the app's settings file with a chosen audio set-up, launches
 * the app with DISPLAY and XDG_CONFIG_HOME set, and finds the editor on the screen by reading
 * pixels. Every wait polls through waitUntil; RunningApp::waitFor adds a periodic nudge so the app
 * keeps reading events. waitForEditor needs the window that start found; its first success records
 * the window's frame, which later calls reuse instead of scanning pixels.
 */
#include "tests/app/AppHarness.h"

#include <juce_data_structures/juce_data_structures.h>

#include <chrono>
#include <thread>

namespace pellax
{
namespace
{

// The editor fills its whole surface with this before drawing anything else; the top bar's
// three-pixel inset shows it bare.
constexpr uint32_t editorGroundColour = 0x050505;
// Counted in rows: the row where the ground run is found plus the two rows under it must all be
// ground.
constexpr int topBarInset = 3;

// "~" resolves against HOME, which the test main points at a temporary folder outside Windows.
juce::File userConfigFolder()
{
    return juce::File ("~/.config");
}

} // namespace

// The condition is tested before the deadline, so a timeout of zero still tests it once. Past the
// deadline it returns false without testing again.
bool waitUntil (const std::function<bool()>& condition, int timeoutMs, int pollMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (pollMs));
    }

    return true;
}

std::string tailOfFile (const juce::File& file, int maxLines)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    // Keeps only the last maxLines lines: with 40 lines and maxLines 30, the first 10 go.
    lines.removeRange (0, lines.size() - maxLines);
    return ("--- " + file.getFileName() + " ---\n" + lines.joinIntoString ("\n")).toStdString();
}

PrivateDisplay::PrivateDisplay (const juce::File& log)
    : logFile (log)
{
    // A log left by an earlier run could hold another server's display number, which the wait
    // below would read.
    logFile.deleteFile();

    // -displayfd: the server picks a free display number and writes it to stdout once it
    // accepts clients.
    if (! server.start ({ "Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset" },
                        {}, logFile.getFullPathName().toStdString()))
        return;

    // With -displayfd 1 the number goes to stdout, which is the log file; the last all-digit line
    // wins. If the server dies first, displayName stays empty and isReady is false.
    waitUntil ([this]
               {
                   juce::StringArray lines;
                   lines.addLines (logFile.loadFileAsString());

                   for (const auto& line : lines)
                       if (line.trim().isNotEmpty() && line.trim().containsOnly ("0123456789"))
                           displayName = ":" + line.trim().toStdString();

                   return ! displayName.empty() || ! server.isRunning();
               },
               20000);
}

WindowManager::WindowManager (const X11Session& x11, const std::string& displayName, const juce::File& log)
    : logFile (log)
{
    // Cleared for the same reason as the display's log, so the log shows only this run.
    logFile.deleteFile();

    // No session manager to talk to, and the stock configuration, which focuses new windows.
    if (! process.start ({ "openbox", "--sm-disable" }, { { "DISPLAY", displayName } }, logFile.getFullPathName().toStdString()))
        return;

    // Ready only if the session sees a window manager and openbox is still running once the wait
    // ends.
    ready = waitUntil ([&] { return x11.hasWindowManager() || ! process.isRunning(); }, 20000) && process.isRunning();
}

juce::File appSettingsFile()
{
    return userConfigFolder().getChildFile ("Brindlex.settings");
}

juce::File presetFolder()
{
    return userConfigFolder().getChildFile ("Wendlor").getChildFile ("Brindlex").getChildFile ("Presets");
}

std::unique_ptr<juce::XmlElement> jackAudioSetup()
{
    auto xml = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    xml->setAttribute ("deviceType", "JACK");
    xml->setAttribute ("audioOutputDeviceName", "system");
    xml->setAttribute ("audioInputDeviceName", "system");
    xml->setAttribute ("audioDeviceRate", 48000.0);
    xml->setAttribute ("audioDeviceBufferSize", 256);
    xml->setAttribute ("audioDeviceInChans", "11");
    xml->setAttribute ("audioDeviceOutChans", "11");
    return xml;
}

std::unique_ptr<juce::XmlElement> silentAudioSetup()
{
    auto xml = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    xml->setAttribute ("deviceType", "ALSA");
    xml->setAttribute ("audioOutputDeviceName", "");
    xml->setAttribute ("audioInputDeviceName", "");
    return xml;
}

void writeAppSettings (const juce::XmlElement& audioSetup, bool muteInput)
{
    // Deleted first so the file ends up holding only the two values set here.
    appSettingsFile().deleteFile();

    juce::PropertiesFile::Options options;
    options.applicationName = "Brindlex";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";

    juce::PropertiesFile settings (appSettingsFile(), options);
    settings.setValue ("audioSetup", &audioSetup);
    settings.setValue ("shouldMuteInput", muteInput);
    settings.saveIfNeeded();
}

RunningApp::RunningApp (X11Session& session, const std::string& display, Environment extraEnvironment, juce::File log)
    : x11 (session), displayName (display), environment (std::move (extraEnvironment)), logFile (std::move (log))
{
    // Appended after the caller's variables, behind any DISPLAY or XDG_CONFIG_HOME they give.
    environment.emplace_back ("DISPLAY", displayName);
    // Presets go under the per-user data folder, which XDG_CONFIG_HOME could move out of the
    // test's HOME.
    environment.emplace_back ("XDG_CONFIG_HOME", userConfigFolder().getFullPathName().toStdString());
}

bool RunningApp::start (std::string& error)
{
    if (! process.start ({ BRINDLEX_APP_PATH }, environment, logFile.getFullPathName().toStdString()))
    {
        error = "cannot start " BRINDLEX_APP_PATH;
        return false;
    }

    const auto shown = waitUntil ([this]
                                  {
                                      mainWindow = x11.findWindow ("Brindlex");

                                      return (mainWindow != 0 && x11.isViewable (mainWindow)) || ! process.isRunning();
                                  },
                                  30000);

    // Tested before the window, so an app that quit is reported with its exit status even if its
    // window was seen.
    if (! process.isRunning())
    {
        error = "the app ended during start-up: " + process.waitForExit (0).describe() + "\n" + logTail();
        return false;
    }

    if (! shown || mainWindow == 0)
    {
        error = "no window titled \"Brindlex\" appeared\n" + logTail();
        return false;
    }

    // Without a window manager nothing gives the window the focus when the user clicks it; the
    // app's menus close at once in a window that never had it.
    if (! x11.hasWindowManager())
        x11.focus (mainWindow);

    return true;
}

std::optional<EditorPlace> RunningApp::locateEditor() const
{
    const auto outline = x11.getGeometry (mainWindow);
    const auto image = x11.capture (outline.x, outline.y, outline.width, outline.height);

    if (image.width != outline.width || image.height != outline.height)
        return std::nullopt;

    // An exact match on the colour: a pixel off by one level ends a run.
    const auto isGround = [&image] (int x, int y) { return image.at (x, y) == editorGroundColour; };

    // Rows are scanned top down; the bound keeps the two inset rows inside the image, so with
    // height 100 the last row tried is 97.
    for (int y = 0; y + topBarInset <= image.height; ++y)
    {
        int bestStart = 0, bestLength = 0;

        // Finds the longest run of ground pixels in this row; of equal runs the first is kept.
        for (int x = 0; x < image.width;)
        {
            if (! isGround (x, y))
            {
                ++x;
                continue;
            }

            const int start = x;

            while (x < image.width && isGround (x, y))
                ++x;

            if (x - start > bestLength)
            {
                bestStart = start;
                bestLength = x - start;
            }
        }

        // Shorter runs are taken for something other than the top bar's edge.
        if (bestLength < 100)
            continue;

        bool insetIsBare = true;

        // The inset rows must be ground across the whole run, not only at its ends.
        for (int row = y + 1; row < y + topBarInset && insetIsBare; ++row)
            for (int x = bestStart; x < bestStart + bestLength && insetIsBare; ++x)
                insetIsBare = isGround (x, row);

        if (! insetIsBare)
            continue;

        // The window's frame is as wide at the bottom as at the sides.
        const int border = bestStart;
        // Example: a 400 x 760 window at (10, 20) with a 390-pixel run from x 5 at row 40 gives
        // the editor at (15, 60), 390 x 715, since 760 - 40 - 5 is 715.
        return EditorPlace { outline.x + bestStart, outline.y + y, bestLength, outline.height - y - border };
    }

    return std::nullopt;
}

std::optional<EditorPlace> RunningApp::waitForEditor (int width, int height, int timeoutMs)
{
    std::optional<EditorPlace> place;

    waitFor ([&]
             {
                 const auto window = x11.getGeometry (mainWindow);

                 // Once the frame is known the place comes from the window's geometry alone, with
                 // no capture.
                 if (frame.has_value())
                 {
                     place = EditorPlace { window.x + frame->left, window.y + frame->top,
                                           window.width - frame->left - frame->right,
                                           window.height - frame->top - frame->bottom };
                     return place->width == width && place->height == height;
                 }

                 place = locateEditor();

                 if (! place.has_value() || place->width != width || place->height != height)
                     return false;

                 // Stored only after a find at the asked size, so a half-painted or wrongly sized
                 // match is never kept as the frame.
                 frame = Frame { place->x - window.x, place->y - window.y,
                                 window.x + window.width - place->x - place->width,
                                 window.y + window.height - place->y - place->height };
                 return true;
             },
             timeoutMs, 50);

    // The last place seen, even on timeout: it may have another size or be empty.
    return place;
}

bool RunningApp::waitFor (const std::function<bool()>& condition, int timeoutMs, int pollMs)
{
    // The nudge time advances by half seconds from its schedule, not from now, so after a slow
    // condition several nudges can go out on consecutive polls.
    auto nextNudge = std::chrono::steady_clock::now() + std::chrono::milliseconds (500);

    return waitUntil ([&]
                      {
                          if (condition())
                              return true;

                          // No nudge before start has found the window.
                          if (std::chrono::steady_clock::now() >= nextNudge && mainWindow != 0)
                          {
                              x11.nudge (mainWindow);
                              nextNudge += std::chrono::milliseconds (500);
                          }

                          return false;
                      },
                      timeoutMs, pollMs);
}

SpawnedProcess::Status RunningApp::quit (int timeoutMs)
{
    // Without a known window nothing is sent and the wait only watches for the process to end on
    // its own.
    if (mainWindow != 0)
        x11.sendDeleteWindow (mainWindow);

    waitFor ([this] { return ! process.isRunning(); }, timeoutMs, 10);
    // The status is read even when the wait timed out; the caller decides whether it is a clean
    // exit.
    return process.waitForExit (0);
}

} // namespace pellax
