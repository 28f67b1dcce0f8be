// Feeds arbitrary bytes to setStateInformation, as "Load a saved state..." may.
#include "engine/PellaxAudioProcessor.h"
#include "engine/StateBlock.h"

#include <cmath>
#include <cstdlib>

namespace
{

bool isLegal (const juce::RangedAudioParameter& p)
{
    const auto v = p.getValue();
    return std::isfinite (v) && v >= 0.0f && v <= 1.0f;
}

void check (bool condition)
{
    if (! condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Never shut down: the framework's own statics may already be gone when ours would be.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    pellax::PellaxAudioProcessor processor;
    juce::MemoryBlock before;
    processor.getStateInformation (before);

    processor.setStateInformation (data, (int) size);

    juce::MemoryBlock after;
    processor.getStateInformation (after);
    check (after.getSize() > 9);

    for (auto* p : processor.getParameters())
        check (isLegal (*dynamic_cast<juce::RangedAudioParameter*> (p)));

    // A block that was not applied must leave the state exactly as it was.
    const auto xml = pellax::decodeStateBlock (data, (int) size);
    if (xml == nullptr || ! xml->hasTagName ("PARAMS"))
        check (after == before);

    return 0;
}
