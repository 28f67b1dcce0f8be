/*
 * Encodes an image with JUCE's PNG writer and rebuilds the bytes, keeping only the PNG signature
 * and its IHDR, IDAT and IEND chunks. It then checks the result against the image and only then
 * replaces the file. listChunks is the one parser both steps share: it walks the length-prefixed
 * chunks and returns nothing for malformed input. A bad encoding therefore shows up as a
 * chunk-order problem rather than as a read past the end.
 */
#include "PngFile.h"

#include <iostream>

namespace pellax
{
namespace
{
struct Chunk
{
    juce::String type;
    // start is the offset of the chunk's length field in the whole PNG; size covers the data plus
    // 12 bytes of length, type and CRC.
    size_t start, size;
};

juce::uint32 readBigEndian (const juce::uint8* bytes)
{
    // PNG stores integers big-endian; bytes 00 00 00 0D give 13.
    return (juce::uint32 (bytes[0]) << 24) | (juce::uint32 (bytes[1]) << 16) | (juce::uint32 (bytes[2]) << 8) | bytes[3];
}

const juce::uint8 signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

/** The chunks after the signature, each as length, type, data and CRC; empty if the bytes are not a PNG. */
std::vector<Chunk> listChunks (const juce::MemoryBlock& png)
{
    const auto* bytes = static_cast<const juce::uint8*> (png.getData());
    const auto total = png.getSize();

    if (total < sizeof (signature) || std::memcmp (bytes, signature, sizeof (signature)) != 0)
        return {};

    std::vector<Chunk> chunks;

    for (size_t at = sizeof (signature); at < total;)
    {
        // Written so neither subtraction can wrap: a chunk needs 12 bytes of framing, and its
        // stated data length must fit in what remains. With 20 bytes left and a length of 9, 20 −
        // 12 = 8 < 9 rejects it.
        if (total - at < 12 || total - at - 12 < readBigEndian (bytes + at))
            return {};

        const auto size = (size_t) readBigEndian (bytes + at) + 12;
        chunks.push_back ({ juce::String (reinterpret_cast<const char*> (bytes + at + 4), 4), at, size });
        at += size;
    }

    return chunks;
}

juce::MemoryBlock keepCoreChunks (const juce::MemoryBlock& png)
{
    // Starts with the signature because listChunks' offsets skip it. If the encoding is malformed,
    // only the signature is kept, which problemWith then rejects.
    juce::MemoryBlock kept (signature, sizeof (signature));

    for (const auto& chunk : listChunks (png))
        if (juce::StringArray { "IHDR", "IDAT", "IEND" }.contains (chunk.type))
            kept.append (static_cast<const char*> (png.getData()) + chunk.start, chunk.size);

    return kept;
}

juce::String problemWith (const juce::MemoryBlock& png, const juce::Image& image)
{
    const auto chunks = listChunks (png);

    if (chunks.size() < 3 || chunks.front().type != "IHDR" || chunks.back().type != "IEND")
        return "chunks must be IHDR, IDAT..., IEND";

    for (size_t i = 1; i + 1 < chunks.size(); ++i)
        if (chunks[i].type != "IDAT")
            return "unexpected chunk " + chunks[i].type;

    // IHDR's data begins 8 bytes after the chunk start, holding width, height, then bit depth at
    // byte 8, colour type at 9 and interlace method at 12.
    const auto* header = static_cast<const juce::uint8*> (png.getData()) + chunks.front().start + 8;
    // PNG colour type 6 is RGB with alpha and 2 is RGB.
    const auto colourType = image.hasAlphaChannel() ? 6 : 2;

    if ((int) readBigEndian (header) != image.getWidth() || (int) readBigEndian (header + 4) != image.getHeight())
        return "wrong size";

    if (header[8] != 8 || header[9] != colourType || header[12] != 0)
        return "wrong depth, colour type or interlacing";

    return {};
}
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream encoded;

    if (! juce::PNGImageFormat().writeImageToStream (image, encoded))
    {
        std::cerr << file.getFullPathName() << ": PNG encoding failed" << std::endl;
        return false;
    }

    const auto png = keepCoreChunks (encoded.getMemoryBlock());

    if (const auto problem = problemWith (png, image); problem.isNotEmpty())
    {
        std::cerr << file.getFullPathName() << ": " << problem << std::endl;
        return false;
    }

    if (! file.replaceWithData (png.getData(), png.getSize()))
    {
        std::cerr << file.getFullPathName() << ": cannot write" << std::endl;
        return false;
    }

    return true;
}
}
