#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // Settings and presets live under HOME: never let a test touch a real user's files.
    const auto home = juce::File::createTempFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
