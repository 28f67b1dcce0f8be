#include "editor/EmbeddedImages.h"

#include <BinaryData.h>
#include <juce_events/juce_events.h>

namespace pellax
{

juce::Image knobImage;

namespace
{
    // The framework's leak detector stops counting images when its own statics go, which is
    // before this one would let go of the picture. Let go of it when the framework shuts
    // down instead, so that a clean exit reports no leaked image.
    struct KnobImageRelease : public juce::DeletedAtShutdown
    {
        ~KnobImageRelease() override { knobImage = {}; }
    };

    [[maybe_unused]] const auto* const knobImageRelease = new KnobImageRelease();
}

juce::Image loadEmbeddedImage (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);

    if (data == nullptr)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}

} // namespace pellax
