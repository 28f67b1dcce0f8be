#include "presets/PresetFile.h"

#include "engine/FileNumber.h"
#include "engine/Parameters.h"
#include "engine/UntrustedXml.h"
#include "presets/PlainFile.h"

#include <array>
#include <cmath>

namespace pellax::PresetFile
{
namespace
{

constexpr const char* rootTag = "BRINDLEX_PRESET";

// The order of the attributes in the file and of the changes a load makes. Bypass is not
// part of a sound, so presets never hold it.
constexpr std::array<const char*, 4> parameterIds { ParamIDs::dist, ParamIDs::tone, ParamIDs::level, ParamIDs::mode };

// The nearest legal value, an exact half between two steps going to the upper one.
float snapToLegalValue (const juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();

    // A choice's range snaps with roundToInt, which sends a half to the even index, so mode
    // 0.5 would stay "I". Putting the value on the step grid first sends halves up.
    value = range.start + range.interval * std::floor ((value - range.start) / range.interval + 0.5f);

    return range.snapToLegalValue (value);
}

} // namespace

bool write (const juce::AudioProcessorValueTreeState& state, const juce::File& file)
{
    juce::XmlElement xml (rootTag);

    for (auto* id : parameterIds)
        if (auto* parameter = state.getParameter (id))
            xml.setAttribute (id, (double) parameter->convertFrom0to1 (parameter->getValue()));

    juce::MemoryOutputStream text;
    xml.writeTo (text);
    return PlainFile::replace (file, text.getData(), text.getDataSize());
}

bool read (const juce::File& file, juce::AudioProcessorValueTreeState& state)
{
    const auto data = PlainFile::read (file, maxUntrustedBytes);

    if (! data.has_value())
        return false;

    // Decoded as the framework decodes a file it loads as a string, so a file that is not
    // UTF-8 reads as it always has.
    const auto text = juce::String::createStringFromData (data->getData(), (int) data->getSize());
    const auto xml = parseUntrustedXml (text.toRawUTF8(), text.getNumBytesAsUTF8());

    if (xml == nullptr || ! xml->hasTagName (rootTag))
        return false;

    for (auto* id : parameterIds)
    {
        auto* parameter = state.getParameter (id);

        if (parameter == nullptr || ! xml->hasAttribute (id))
            continue;

        const auto value = (float) FileNumber::readDouble (xml->getStringAttribute (id));

        // Snapping lets NaN through, and it would reach the signal chain: keep the old value.
        if (std::isnan (value))
            continue;

        parameter->setValueNotifyingHost (parameter->convertTo0to1 (snapToLegalValue (*parameter, value)));
    }

    return true;
}

} // namespace pellax::PresetFile
