#include "editor/EmbeddedImages.h"

#include <BinaryData.h>

namespace pellax
{

juce::Image knobImage;

juce::Image loadEmbeddedImage (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);

    if (data == nullptr)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}

} // namespace pellax
