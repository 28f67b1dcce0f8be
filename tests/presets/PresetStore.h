#pragma once

#include "engine/PellaxAudioProcessor.h"
#include "tests/ParameterHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace pellax
{

// Dist, tone, level and the mode's choice index.
using Sound = std::array<float, 4>;

// Names each row of a table of cases after its "what".
struct CaseName
{
    template <typename Case>
    std::string operator() (const ::testing::TestParamInfo<Case>& row) const { return row.param.what; }
};

// A processor and an empty preset folder, plus the helpers the preset tests share.
class PresetStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.deleteRecursively();
    }

    PresetManager& manager() { return processor.presetManager; }

    void setSound (const Sound& sound)
    {
        for (size_t i = 0; i < sound.size(); ++i)
            setValue (soundIds[i], sound[i]);
    }

    Sound sound()
    {
        Sound s {};

        for (size_t i = 0; i < s.size(); ++i)
            s[i] = value (soundIds[i]);

        return s;
    }

    void setValue (const char* id, float realValue) { setParam (processor, id, realValue); }

    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    juce::File presetFile (const juce::String& name) const
    {
        return juce::File (folder.getFullPathName() + "/" + name + ".wdlpreset");
    }

    // Written in place, without a temporary file, so that any name the file system takes works.
    void writePreset (const juce::String& name, const juce::String& text)
    {
        const auto file = presetFile (name);
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_TRUE (file.deleteFile() && file.create().wasOk() && file.appendText (text));
    }

    // Everything in the folder, subfolders and hidden entries included.
    juce::StringArray folderContents() const
    {
        juce::StringArray names;

        // With '/' between folders on every system.
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            names.add (entry.getRelativePathFrom (folder).replaceCharacter (juce::File::getSeparatorChar(), '/'));

        names.sort (false);
        return names;
    }

    std::string bytesOf (const juce::File& file) const
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return { static_cast<const char*> (data.getData()), data.getSize() };
    }

    static constexpr std::array<const char*, 4> soundIds { ParamIDs::dist, ParamIDs::tone, ParamIDs::level, ParamIDs::mode };

    // Where the presets must land, worked out independently of the manager.
   #if JUCE_WINDOWS
    const juce::File folder { juce::SystemStats::getEnvironmentVariable ("APPDATA", {}) + "\\Wendlor\\Brindlex\\Presets" };
   #else
    const juce::File folder { "~/.config/Wendlor/Brindlex/Presets" };
   #endif
    PellaxAudioProcessor processor;
};

} // namespace pellax
