/*
 * Builds the layout of the five parameters under the ids in ParamIDs: dist, tone and level as
 * knobs that start at 5, a two-way mode that starts on "I", and a bypass switch that starts off.
 */
#include "engine/Parameters.h"

namespace pellax
{

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    // The range runs 0 to 10 in steps of 0.01, which gives 1001 positions, and skew 1 keeps the
    // travel linear.
    const juce::NormalisableRange<float> knobRange (0.0f, 10.0f, 0.01f, 1.0f);
    // All five ParameterIDs share this version hint.
    constexpr int versionHint = 1;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParamIDs::dist, versionHint }, "Dist", knobRange, 5.0f),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParamIDs::tone, versionHint }, "Tone", knobRange, 5.0f),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParamIDs::level, versionHint }, "Level", knobRange, 5.0f),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParamIDs::mode, versionHint }, "Mode", juce::StringArray { "I", "II" }, 0),
                std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParamIDs::bypass, versionHint }, "Bypass", false));
    return layout;
}

} // namespace pellax
