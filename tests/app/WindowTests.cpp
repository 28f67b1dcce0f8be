// The app's window as a user sees it and works it: pixels read off the screen, pointer and
// keys sent as input devices would.

#include "tests/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <thread>

namespace pellax
{
namespace
{

using Clock = std::chrono::steady_clock;

juce::File logFile (const char* name)
{
    return juce::File ("~").getChildFile (name);
}

void pause (int ms)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (ms));
}

std::string hexColour (uint32_t colour)
{
    std::ostringstream text;
    text << "0x" << std::hex << std::setw (6) << std::setfill ('0') << colour;
    return text.str();
}

// Places on the pedal picture, in its own pixels.
constexpr float lampX = 386.0f, lampY = 95.0f, lampRadius = 13.0f;
constexpr float padCentreX = 78.0f + 612.0f / 2.0f, padCentreY = 828.0f + 414.0f / 2.0f;
constexpr float backgroundX = 384.0f, backgroundY = 600.0f; // between the knobs and the pad

// The lit lamp's core colour. The centre itself carries a small highlight, so the lamp is
// read below and to the right of it, halfway out in the core.
constexpr uint32_t lampCoreColour = 0xe81c10;

uint32_t lampPixel (const X11Session& x11, const EditorPlace& editor)
{
    const auto s = editor.scale();
    const auto x = (float) editor.x + s * lampX + 0.45f * lampRadius * s;
    const auto y = (float) editor.y + s * lampY + 28.0f + 0.45f * lampRadius * s;
    const auto image = x11.capture ((int) std::floor (x), (int) std::floor (y), 1, 1);
    return image.pixels.empty() ? 0 : image.pixels.front();
}

bool looksLit (uint32_t colour)
{
    for (int shift : { 16, 8, 0 })
        if (std::abs ((int) ((colour >> shift) & 0xff) - (int) ((lampCoreColour >> shift) & 0xff)) > 6)
            return false;

    return true;
}

bool waitForLamp (RunningApp& app, const X11Session& x11, const EditorPlace& editor, bool lit, int timeoutMs)
{
    return app.waitFor ([&] { return looksLit (lampPixel (x11, editor)) == lit; }, timeoutMs);
}

// Presses on the footswitch pad and returns how long the lamp took to go to the wanted state
// on the screen, in milliseconds; negative if it did not within a generous timeout.
double footswitchToLamp (RunningApp& app, const X11Session& x11, const EditorPlace& editor, bool lit)
{
    x11.movePointer (editor.screenX (padCentreX), editor.screenY (padCentreY));
    pause (30);
    x11.setButton (1, true);
    const auto pressed = Clock::now();
    x11.setButton (1, false);

    if (! waitForLamp (app, x11, editor, lit, 5000))
        return -1.0;

    return std::chrono::duration<double, std::milli> (Clock::now() - pressed).count();
}

// The window that appeared since `before` with the largest area (a menu's shadow is thin).
X11Session::Window newestLargeWindow (const X11Session& x11, const std::vector<X11Session::Window>& before)
{
    X11Session::Window found = 0;
    int largest = 0;

    for (const auto w : x11.viewableTopLevelWindows())
    {
        if (std::find (before.begin(), before.end(), w) != before.end())
            continue;

        const auto g = x11.getGeometry (w);

        if (g.width * g.height > largest)
        {
            found = w;
            largest = g.width * g.height;
        }
    }

    return found;
}

// Opens the size menu with a right click on the pedal and clicks its last item, "100 %".
// False if no menu opened.
bool chooseFullSizeFromMenu (RunningApp& app, const X11Session& x11, const EditorPlace& editor)
{
    const auto before = x11.viewableTopLevelWindows();
    x11.click (editor.screenX (backgroundX), editor.screenY (backgroundY), 3);

    X11Session::Geometry menu;

    if (! app.waitFor ([&]
                       {
                           menu = x11.getGeometry (newestLargeWindow (x11, before));
                           return menu.width > 20 && menu.height > 30;
                       },
                       5000, 20))
        return false;

    // Three items of equal height: the middle of the bottom one is five sixths down. The
    // menu takes a click only once it has seen the pointer over it for a moment.
    x11.movePointer (menu.x + menu.width / 2, menu.y + menu.height * 5 / 6);
    pause (400);
    x11.setButton (1, true);
    pause (50);
    x11.setButton (1, false);
    return true;
}

// Clicks "SAVE" and, once the "Save Preset" dialog is on the screen with the keyboard focus,
// types the name and presses the return key, without clicking into the name field first.
// False if no dialog took the focus.
bool savePresetThroughDialog (RunningApp& app, const X11Session& x11, const EditorPlace& editor, const std::string& name)
{
    // "SAVE" sits in the top bar, right-aligned behind the size box and "DEL".
    x11.click (editor.x + editor.width - 3 - 62 - 4 - 38 - 2 - 46 / 2, editor.y + 14);

    if (! app.waitFor ([&]
                       {
                           const auto dialog = x11.findWindow ("Save Preset");
                           return dialog != 0 && x11.isViewable (dialog) && x11.focusedWindow() == dialog;
                       },
                       5000, 20))
        return false;

    x11.typeText (name);
    x11.pressKey ("Return");
    return true;
}

// The names of the files in the preset folder, for failure messages.
std::string presetFileNames()
{
    juce::StringArray names;

    for (const auto& file : presetFolder().findChildFiles (juce::File::findFiles, false))
        names.add ("\"" + file.getFileName() + "\"");

    names.sort (false);
    return names.isEmpty() ? "no files" : names.joinIntoString (", ").toStdString();
}

// A preset saved with the knobs as a new processor has them, byte for byte.
const std::string defaultPresetBytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                       "<BRINDLEX_PRESET dist=\"5.0\" tone=\"5.0\" level=\"5.0\" mode=\"0.0\"/>\r\n";

::testing::AssertionResult holdsDefaultPreset (const juce::File& file)
{
    juce::MemoryBlock written;

    if (! file.loadFileAsData (written))
        return ::testing::AssertionFailure() << "cannot read " << file.getFullPathName();

    if (written.toString().toStdString() != defaultPresetBytes)
        return ::testing::AssertionFailure() << file.getFileName() << " holds\n" << written.toString();

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult exitsCleanly (RunningApp& app)
{
    const auto status = app.quit();

    if (status.finished && status.exited && status.exitCode == 0)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "the app " << status.describe() << "\n" << app.logTail();
}

class StandaloneAppWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (display.isReady()) << "cannot start Xvfb\n" << tailOfFile (display.log());
        ASSERT_TRUE (x11.isOpen() && x11.hasInputExtension());

        // A user who has run the app before, unmuted the input and chose no audio device:
        // nothing sounds, and no notice about muted input sits above the editor.
        juce::File ("~/.config").deleteRecursively();
        writeAppSettings (*silentAudioSetup(), false);
    }

    std::unique_ptr<RunningApp> startApp (const char* logName)
    {
        auto app = std::make_unique<RunningApp> (x11, display.name(), Environment {}, logFile (logName));
        std::string error;

        if (! app->start (error))
        {
            ADD_FAILURE() << error;
            return nullptr;
        }

        return app;
    }

    PrivateDisplay display { logFile ("xvfb-window.log") };
    X11Session x11 { display.name() };
};

TEST_F (StandaloneAppWindow, OpensAtThreeQuarterSizeWithTheLampLitAndTheFootswitchPutsItOutPromptly)
{
    auto app = startApp ("app-window.log");
    ASSERT_NE (app, nullptr);

    const auto editor = app->waitForEditor (390, 715, 10000);
    ASSERT_TRUE (editor.has_value()) << "the editor does not show";
    EXPECT_EQ (editor->width, 390);
    EXPECT_EQ (editor->height, 715);

    ASSERT_TRUE (waitForLamp (*app, x11, *editor, true, 5000)) << "lamp shows " << hexColour (lampPixel (x11, *editor));

    // The editor polls the switch every 50 ms; the lamp must follow within 100 ms. A loaded
    // machine can hold up the app or this test for a moment, so a slow answer is tried again
    // (back on, then off once more), and the best of three must make it.
    double best = -1.0;

    for (int attempt = 0; attempt < 3 && ! (best >= 0.0 && best <= 100.0); ++attempt)
    {
        if (attempt > 0)
        {
            ASSERT_GE (footswitchToLamp (*app, x11, *editor, true), 0.0) << "the lamp does not light again";
        }

        const auto ms = footswitchToLamp (*app, x11, *editor, false);
        ASSERT_GE (ms, 0.0) << "the lamp stays lit: " << hexColour (lampPixel (x11, *editor));
        best = best < 0.0 ? ms : std::min (best, ms);
    }

    EXPECT_LE (best, 100.0);
    EXPECT_TRUE (exitsCleanly (*app));
}

TEST_F (StandaloneAppWindow, SizeBypassAndAPresetChosenInTheWindowOutlastARestart)
{
    const auto presetFile = presetFolder().getChildFile ("Night Drive 2.wdlpreset");

    {
        SCOPED_TRACE ("first run");
        auto app = startApp ("app-window-first.log");
        ASSERT_NE (app, nullptr);

        auto editor = app->waitForEditor (390, 715, 10000);
        ASSERT_TRUE (editor.has_value() && editor->width == 390 && editor->height == 715);
        ASSERT_TRUE (waitForLamp (*app, x11, *editor, true, 5000));
        ASSERT_GE (footswitchToLamp (*app, x11, *editor, false), 0.0) << "the footswitch does not bypass";

        ASSERT_TRUE (chooseFullSizeFromMenu (*app, x11, *editor)) << "no size menu opens on a right click";
        editor = app->waitForEditor (520, 943, 5000);
        ASSERT_TRUE (editor.has_value());
        ASSERT_EQ (editor->width, 520);
        ASSERT_EQ (editor->height, 943);
        EXPECT_FALSE (looksLit (lampPixel (x11, *editor))) << "bypass was lost on resizing";

        ASSERT_TRUE (savePresetThroughDialog (*app, x11, *editor, "Night Drive 2")) << "no \"Save Preset\" dialog with the focus";
        ASSERT_TRUE (app->waitFor ([&] { return presetFile.existsAsFile(); }, 5000, 20))
            << "no preset file; the preset folder holds " << presetFileNames();
        EXPECT_TRUE (holdsDefaultPreset (presetFile));

        EXPECT_TRUE (app->waitFor ([&] { return x11.findWindow ("Save Preset") == 0; }, 5000, 20)) << "the dialog stays open";
        EXPECT_TRUE (exitsCleanly (*app));
    }

    {
        SCOPED_TRACE ("second run");
        auto app = startApp ("app-window-second.log");
        ASSERT_NE (app, nullptr);

        const auto editor = app->waitForEditor (520, 943, 10000);
        ASSERT_TRUE (editor.has_value());
        EXPECT_EQ (editor->width, 520);
        EXPECT_EQ (editor->height, 943);

        // The lamp is dark before the editor's first look at the switch too; after a second
        // it has looked twenty times.
        pause (1000);
        EXPECT_FALSE (looksLit (lampPixel (x11, *editor))) << "bypass was not restored";

        // And it is the switch that keeps it dark: one click lights it.
        EXPECT_GE (footswitchToLamp (*app, x11, *editor, true), 0.0) << "lamp shows " << hexColour (lampPixel (x11, *editor));
        EXPECT_TRUE (exitsCleanly (*app));
    }
}

// The same app under a window manager, which makes every new window the active one, as a desktop does.
class StandaloneAppOnADesktop : public StandaloneAppWindow
{
protected:
    void SetUp() override
    {
        StandaloneAppWindow::SetUp();
        ASSERT_TRUE (windowManager.isReady()) << "cannot start openbox\n" << tailOfFile (windowManager.log());
    }

    WindowManager windowManager { x11, display.name(), logFile ("openbox.log") };
};

// The name typed right after "SAVE" goes into the field; the second time the field starts with the
// shown preset's name, all selected, so the typed name replaces it.
TEST_F (StandaloneAppOnADesktop, TheNameTypedRightAfterSaveNamesThePreset)
{
    auto app = startApp ("app-desktop.log");
    ASSERT_NE (app, nullptr);

    const auto editor = app->waitForEditor (390, 715, 10000);
    ASSERT_TRUE (editor.has_value() && editor->width == 390 && editor->height == 715) << "the editor does not show";

    for (const auto* name : { "Night Drive", "Dawn Drive" })
    {
        SCOPED_TRACE (name);
        const auto presetFile = presetFolder().getChildFile (juce::String (name) + ".wdlpreset");

        ASSERT_TRUE (savePresetThroughDialog (*app, x11, *editor, name)) << "no \"Save Preset\" dialog with the focus";
        ASSERT_TRUE (app->waitFor ([&] { return presetFile.existsAsFile(); }, 5000, 20))
            << "no preset file; the preset folder holds " << presetFileNames();
        EXPECT_TRUE (holdsDefaultPreset (presetFile));
        ASSERT_TRUE (app->waitFor ([&] { return x11.findWindow ("Save Preset") == 0; }, 5000, 20)) << "the dialog stays open";
    }

    EXPECT_EQ (presetFolder().findChildFiles (juce::File::findFiles, false).size(), 2);
    EXPECT_TRUE (exitsCleanly (*app));
}

} // namespace
} // namespace pellax
