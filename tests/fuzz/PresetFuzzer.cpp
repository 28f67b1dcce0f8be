// Loads arbitrary bytes as a preset file, as a hand-edited or damaged file in the folder may be.
#include "engine/PellaxAudioProcessor.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace
{

void check (bool condition)
{
    if (! condition)
        std::abort();
}

// Finite, inside the range and on its step grid.
bool isLegal (const juce::RangedAudioParameter& p, float realValue)
{
    const auto& range = p.getNormalisableRange();

    return std::isfinite (realValue)
        && realValue >= range.start && realValue <= range.end
        && range.snapToLegalValue (realValue) == realValue;
}

// The presets live under HOME: a folder of our own keeps the real user's presets out of reach.
struct TemporaryHome
{
    TemporaryHome()
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::createTempFile ("home");
};

constexpr std::array<const char*, 4> soundIds { pellax::ParamIDs::dist, pellax::ParamIDs::tone, pellax::ParamIDs::level, pellax::ParamIDs::mode };

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static TemporaryHome home;

    // Never shut down: the framework's own statics may already be gone when ours would be.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    pellax::PellaxAudioProcessor processor;
    auto& apvts = processor.apvts;

    // Bypass on, so that a load which wrongly applied a "bypass" attribute of 0 would show.
    auto* bypass = apvts.getParameter (pellax::ParamIDs::bypass);
    bypass->setValueNotifyingHost (1.0f);

    std::array<float, 4> before {};

    for (size_t i = 0; i < soundIds.size(); ++i)
        before[i] = apvts.getRawParameterValue (soundIds[i])->load();

    const auto file = processor.presetManager.getPresetFolder().getChildFile ("Fuzz.wdlpreset");
    {
        juce::FileOutputStream out (file);
        check (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
        check (out.write (data, size));
    }

    const auto loaded = processor.presetManager.loadPreset ("Fuzz");

    for (size_t i = 0; i < soundIds.size(); ++i)
    {
        const auto value = apvts.getRawParameterValue (soundIds[i])->load();
        check (isLegal (*apvts.getParameter (soundIds[i]), value));

        // A file that is not a preset changes nothing.
        if (! loaded)
            check (value == before[i]);
    }

    check (bypass->getValue() == 1.0f);
    check (processor.presetManager.currentPresetName == (loaded ? "Fuzz" : ""));
    return 0;
}
