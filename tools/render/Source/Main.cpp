// Renders the processor's output over a set of scenarios to a raw float32 file, or compares two
// such files, to show whether two builds (say Linux and Windows) play the same bits:
//     BrindlexRender OUTPUT.f32 [SCENARIO...]
//     BrindlexRender --compare A.f32 B.f32 [SCENARIO...]
// With no scenario named, all of them. The "golden" scenario alone is laid out as the golden
// fixture, so a render of it compares with that file directly. A comparison exits with 1 when
// any sample differs.
#include "RenderComparison.h"
#include "Scenarios.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
using pellax::Scenario;

juce::File fileAt (const char* path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path));
}

// The named scenarios in the order of the full list, or all of them when none is named.
bool chooseScenarios (char** names, int numNames, std::vector<Scenario>& chosen)
{
    const auto all = pellax::allScenarios();
    juce::StringArray wanted;

    for (int i = 0; i < numNames; ++i)
        wanted.add (juce::String::fromUTF8 (names[i]));

    for (const auto& scenario : all)
    {
        const auto index = wanted.indexOf (scenario.name);

        if (numNames == 0 || index >= 0)
            chosen.push_back (scenario);

        wanted.remove (index);
    }

    if (wanted.isEmpty())
        return true;

    std::cerr << "unknown scenario: " << wanted.joinIntoString (" ") << "\nscenarios:";

    for (const auto& scenario : all)
        std::cerr << " " << scenario.name;

    std::cerr << std::endl;
    return false;
}

int render (const juce::File& file, const std::vector<Scenario>& scenarios)
{
    file.deleteFile();
    juce::FileOutputStream out (file);

    for (const auto& scenario : scenarios)
    {
        const auto audio = scenario.render();

        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            out.write (audio.getReadPointer (ch), sizeof (float) * (size_t) audio.getNumSamples());
    }

    out.flush();

    if (out.getStatus().failed())
    {
        std::cerr << file.getFullPathName() << ": " << out.getStatus().getErrorMessage() << std::endl;
        return 2;
    }

    return 0;
}

// The app plays on a thread its audio device starts, never on the main thread, and a thread's
// floating-point settings are its own (on Windows a new thread's x87 unit rounds to double
// precision, which a math library computing there would show). So the scenarios play on such a
// thread too.
class RenderThread : public juce::Thread
{
public:
    RenderThread (const juce::File& fileToWrite, const std::vector<Scenario>& scenariosToRender)
        : juce::Thread ("BrindlexRender"), file (fileToWrite), scenarios (scenariosToRender) {}

    void run() override { result = render (file, scenarios); }

    int result = 2;

private:
    const juce::File file;
    const std::vector<Scenario>& scenarios;
};

int renderOnAudioThread (const juce::File& file, const std::vector<Scenario>& scenarios)
{
    RenderThread thread (file, scenarios);
    thread.startThread();
    thread.waitForThreadToExit (-1);
    return thread.result;
}

int compare (const juce::File& fileA, const juce::File& fileB, const std::vector<Scenario>& scenarios)
{
    size_t expectedBytes = 0;

    for (const auto& scenario : scenarios)
        expectedBytes += sizeof (float) * (size_t) scenario.numChannels * (size_t) scenario.numSamples;

    juce::MemoryBlock a, b;

    for (auto [file, data] : { std::pair { fileA, &a }, std::pair { fileB, &b } })
    {
        if (! file.loadFileAsData (*data) || data->getSize() != expectedBytes)
        {
            std::cerr << file.getFullPathName() << ": not a render of these scenarios (" << expectedBytes << " bytes)" << std::endl;
            return 2;
        }
    }

    return pellax::printRenderDifferences (scenarios, static_cast<const float*> (a.getData()), static_cast<const float*> (b.getData()), std::cout) ? 1 : 0;
}
}

int main (int argc, char* argv[])
{
    const bool comparing = argc >= 4 && juce::String (argv[1]) == "--compare";

    if (argc < 2 || (juce::String (argv[1]).startsWith ("-") && ! comparing))
    {
        std::cerr << "usage: BrindlexRender OUTPUT.f32 [SCENARIO...]\n"
                     "       BrindlexRender --compare A.f32 B.f32 [SCENARIO...]" << std::endl;
        return 2;
    }

    // The processor's parameters expect the framework's message thread, as in the app.
    juce::ScopedJuceInitialiser_GUI framework;
    std::vector<Scenario> scenarios;
    const auto firstName = comparing ? 4 : 2;

    if (! chooseScenarios (argv + firstName, argc - firstName, scenarios))
        return 2;

    return comparing ? compare (fileAt (argv[2]), fileAt (argv[3]), scenarios)
                     : renderOnAudioThread (fileAt (argv[1]), scenarios);
}
