#pragma once

#include <juce_core/juce_core.h>

namespace pellax
{

class PellaxAudioProcessor;

// Named snapshots of the four sound parameters, kept as small XML files in a per-user folder.
// Holds no list and no cache: every operation goes straight to the file system.
class PresetManager
{
public:
    explicit PresetManager (PellaxAudioProcessor& processor);

    juce::File getPresetFolder() const;
    juce::StringArray getPresetNames() const;
    bool loadPreset (const juce::String& name);
    bool savePreset (const juce::String& name);
    void deletePreset (const juce::String& name);

    PellaxAudioProcessor& processorRef;
    juce::String currentPresetName;

private:
    juce::File getPresetFile (const juce::String& name) const;
};

} // namespace pellax
