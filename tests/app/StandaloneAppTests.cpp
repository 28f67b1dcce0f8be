#include "engine/PellaxAudioProcessor.h"
#include "tests/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pellax
{
namespace
{

// The window is on the screen with the editor drawn in it, which fills its surface with this
// colour first. The nudge wakes an app asleep on a quiet connection with the paint request queued.
bool showsTheEditor (const X11Session& x11, X11Session::Window window)
{
    constexpr uint32_t editorGroundColour = 0x050505;
    x11.nudge (window);

    if (! x11.isViewable (window))
        return false;

    const auto place = x11.getGeometry (window);
    const auto image = x11.capture (place.x, place.y, place.width, place.height);
    return std::find (image.pixels.begin(), image.pixels.end(), editorGroundColour) != image.pixels.end();
}

TEST (StandaloneApp, StartsShowsItsWindowAndSavesStateOnClose)
{
    X11Session x11;
    ASSERT_TRUE (x11.isOpen()) << "needs an X display (run under xvfb-run)";
    appSettingsFile().deleteFile();

    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::StringArray { BRINDLEX_APP_PATH }, 0));

    // The shell makes a first window and replaces it before showing anything: only the
    // window on the screen is the one to watch and close.
    X11Session::Window window = 0;
    ASSERT_TRUE (waitUntil ([&] { return (window = x11.findWindow ("Brindlex")) != 0 && x11.isViewable (window); }, 30000));

    // Started once the editor shows; an app that fell over on the way ends the wait too.
    waitUntil ([&] { return ! app.isRunning() || showsTheEditor (x11, window); }, 30000);
    ASSERT_TRUE (app.isRunning());

    x11.sendDeleteWindow (window);
    ASSERT_TRUE (app.waitForProcessToFinish (20000));
    EXPECT_EQ (app.getExitCode(), 0u);

    juce::PropertiesFile settings (appSettingsFile(), {});
    juce::MemoryBlock state;
    ASSERT_TRUE (state.fromBase64Encoding (settings.getValue ("filterState")));

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    EXPECT_EQ (xml->getNumChildElements(), 5);
}

} // namespace
} // namespace pellax
