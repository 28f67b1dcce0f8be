#include "engine/PellaxAudioProcessor.h"
#include "tests/app/X11Session.h"

#include <gtest/gtest.h>

namespace pellax
{
namespace
{

juce::File settingsFile()
{
    return juce::File ("~/.config/Brindlex.settings");
}

bool waitFor (std::function<bool()> condition, int timeoutMs)
{
    for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs; juce::Time::getMillisecondCounter() < end;)
    {
        if (condition())
            return true;

        juce::Thread::sleep (50);
    }

    return condition();
}

TEST (StandaloneApp, StartsShowsItsWindowAndSavesStateOnClose)
{
    X11Session x11;
    ASSERT_TRUE (x11.isOpen()) << "needs an X display (run under xvfb-run)";
    settingsFile().deleteFile();

    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::StringArray { BRINDLEX_APP_PATH }, 0));

    X11Session::Window window = 0;
    ASSERT_TRUE (waitFor ([&] { return (window = x11.findWindow ("Brindlex")) != 0; }, 30000));

    juce::Thread::sleep (3000);
    ASSERT_TRUE (app.isRunning());

    x11.sendDeleteWindow (window);
    ASSERT_TRUE (app.waitForProcessToFinish (20000));
    EXPECT_EQ (app.getExitCode(), 0u);

    juce::PropertiesFile settings (settingsFile(), {});
    juce::MemoryBlock state;
    ASSERT_TRUE (state.fromBase64Encoding (settings.getValue ("filterState")));

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    EXPECT_EQ (xml->getNumChildElements(), 5);
}

} // namespace
} // namespace pellax
