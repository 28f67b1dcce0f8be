#include "engine/StateBlock.h"

#include "engine/UntrustedXml.h"

#include <cstring>

namespace pellax
{

std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;

    if (sizeInBytes <= 8 || (std::size_t) sizeInBytes > maxUntrustedBytes
        || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (storedLength <= 0)
        return {};

    // The text ends at its zero byte, which a stored length beyond the bytes present reaches.
    const auto* text = static_cast<const char*> (data) + 8;
    return parseUntrustedXml (text, strnlen (text, (size_t) juce::jmin (sizeInBytes - 8, storedLength)));
}

} // namespace pellax
