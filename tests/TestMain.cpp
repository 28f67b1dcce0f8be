#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

   #if JUCE_WINDOWS
    // Windows keeps settings and presets in the user's application-data folder, which no
    // variable moves: the tests run only where the caller vouches that it is a throwaway one
    // (scripts/test-windows runs them in a Wine prefix of its own), never on a real user's.
    if (! GTEST_FLAG_GET (list_tests) && std::getenv ("BRINDLEX_THROWAWAY_APPDATA") == nullptr)
    {
        std::cerr << "These tests delete presets in %APPDATA%: set BRINDLEX_THROWAWAY_APPDATA=1 "
                     "only where that folder is a throwaway one.\n";
        return 1;
    }
   #else
    // Settings and presets live under HOME: never let a test touch a real user's files.
    const auto home = juce::File::createTempFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
   #endif

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

   #if ! JUCE_WINDOWS
    home.deleteRecursively();
   #endif
    return result;
}
