#include "presets/PresetName.h"

#include "presets/PresetFile.h"

namespace pellax
{

juce::String presetNameFor (const juce::String& typed)
{
    constexpr size_t maxFileNameBytes = 255;

    const auto legal = juce::File::createLegalFileName (typed).trim();

    // The ending the framework keeps when it cuts a long name: from a last dot within the last
    // twelve characters, unless that dot starts the name.
    const auto length = legal.length();
    const auto lastDot = legal.lastIndexOfChar ('.');
    const auto ending = legal.substring (lastDot > juce::jmax (0, length - 12) ? lastDot : length);
    auto start = legal.dropLastCharacters (ending.length());

    // An ending has at most eleven characters, so this stops long before the start runs out.
    while ((start + ending + PresetFile::extension).getNumBytesAsUTF8() > maxFileNameBytes)
        start = start.dropLastCharacters (1);

    return (start + ending).trim();
}

} // namespace pellax
