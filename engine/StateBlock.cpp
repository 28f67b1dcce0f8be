#include "engine/StateBlock.h"

#include "engine/BoundedXml.h"

namespace pellax
{

std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;

    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (storedLength <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    return parseBoundedXml (text, juce::jmin (sizeInBytes - 8, storedLength));
}

} // namespace pellax
