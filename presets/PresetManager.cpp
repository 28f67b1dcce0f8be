#include "presets/PresetManager.h"

#include "engine/PellaxAudioProcessor.h"
#include "presets/PlainFile.h"
#include "presets/PresetFile.h"
#include "presets/PresetName.h"

namespace pellax
{

PresetManager::PresetManager (PellaxAudioProcessor& processor)
    : processorRef (processor)
{
}

juce::File PresetManager::getPresetFolder() const
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Wendlor")
                            .getChildFile ("Brindlex")
                            .getChildFile ("Presets");

    // Made again whenever it has gone missing, e.g. removed by the user while we run.
    if (! folder.exists())
        folder.createDirectory();

    return folder;
}

juce::StringArray PresetManager::getPresetNames() const
{
    juce::StringArray names;

    // Only what can be read as a preset is listed: not a FIFO, a device, or a broken link.
    for (const auto& file : getPresetFolder().findChildFiles (juce::File::findFiles, false, juce::String ("*") + PresetFile::extension))
        if (PlainFile::exists (file))
            names.add (file.getFileNameWithoutExtension());

    names.sortNatural();
    return names;
}

bool PresetManager::loadPreset (const juce::String& name)
{
    if (! PresetFile::read (getPresetFile (name), processorRef.apvts))
        return false;

    currentPresetName = name;
    return true;
}

bool PresetManager::savePreset (const juce::String& name)
{
    const auto legalName = presetNameFor (name);

    if (legalName.isEmpty() || ! PresetFile::write (processorRef.apvts, getPresetFile (legalName)))
        return false;

    currentPresetName = legalName;
    return true;
}

void PresetManager::deletePreset (const juce::String& name)
{
    const auto file = getPresetFile (name);

    if (file.existsAsFile())
        file.deleteFile();

    if (currentPresetName == name)
        currentPresetName.clear();
}

juce::File PresetManager::getPresetFile (const juce::String& name) const
{
    // The "./" keeps a name that starts with '~' in the folder: on its own, getChildFile
    // takes such a name for a path in a user's home folder.
    return getPresetFolder().getChildFile ("./" + name + PresetFile::extension);
}

} // namespace pellax
