#include "engine/PellaxAudioProcessor.h"
#include "engine/FileNumber.h"
#include "engine/StateBlock.h"

#include <cmath>

#include "editor/PellaxAudioProcessorEditor.h"

namespace pellax
{

namespace
{
    // The tree built from the block holds its numbers as text, which the framework's readers
    // would take later, overflowing on some; they are read here and stored as numbers instead.
    // A value that reads as NaN would pass the parameter's clamping unchanged and silence the
    // signal chain until the knob moved; such an entry keeps the parameter's current value.
    void readStateNumbers (juce::ValueTree& state, juce::AudioProcessorValueTreeState& apvts)
    {
        for (auto entry : state)
        {
            auto* current = apvts.getRawParameterValue (entry.getProperty ("id").toString());

            if (current == nullptr || ! entry.hasProperty ("value"))
                continue;

            const auto value = FileNumber::readDouble (entry.getProperty ("value").toString());
            entry.setProperty ("value", std::isnan (value) ? (double) current->load() : value, nullptr);
        }

        const juce::Identifier sizeId (PellaxAudioProcessor::uiSizePercentId);

        if (state.hasProperty (sizeId))
            state.setProperty (sizeId, FileNumber::readInt (state[sizeId].toString()), nullptr);
    }
}

PellaxAudioProcessor::PellaxAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, juce::Identifier ("PARAMS"), createParameterLayout()),
      presetManager (*this)
{
    distValue = apvts.getRawParameterValue (ParamIDs::dist);
    toneValue = apvts.getRawParameterValue (ParamIDs::tone);
    levelValue = apvts.getRawParameterValue (ParamIDs::level);
    modeValue = apvts.getRawParameterValue (ParamIDs::mode);
    bypassParam = dynamic_cast<juce::AudioParameterBool*> (apvts.getParameter (ParamIDs::bypass));
}

PellaxAudioProcessor::~PellaxAudioProcessor() = default;

const juce::String PellaxAudioProcessor::getName() const { return "Brindlex"; }

void PellaxAudioProcessor::releaseResources() {}

double PellaxAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool PellaxAudioProcessor::acceptsMidi() const { return false; }
bool PellaxAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorParameter* PellaxAudioProcessor::getBypassParameter() const { return bypassParam; }

juce::AudioProcessorEditor* PellaxAudioProcessor::createEditor()
{
    return new PellaxAudioProcessorEditor (*this);
}

bool PellaxAudioProcessor::hasEditor() const { return true; }

int PellaxAudioProcessor::getNumPrograms() { return 1; }
int PellaxAudioProcessor::getCurrentProgram() { return 0; }
void PellaxAudioProcessor::setCurrentProgram (int) {}
const juce::String PellaxAudioProcessor::getProgramName (int) { return "Default"; }
void PellaxAudioProcessor::changeProgramName (int, const juce::String&) {}

void PellaxAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PellaxAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The shell also hands us any file the user picks, so only a well-formed block whose
    // root is our own state type is applied; anything else is ignored.
    const auto xml = decodeStateBlock (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    auto state = juce::ValueTree::fromXml (*xml);
    readStateNumbers (state, apvts);
    apvts.replaceState (state);
}

bool PellaxAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

} // namespace pellax

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new pellax::PellaxAudioProcessor();
}
