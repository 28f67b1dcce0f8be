/*
 * Tests the embedded picture resources at three levels: the lookup from name to bytes, the stored
 * PNG files, and loadEmbeddedImage, which decodes them. The lookup's results are compared byte for
 * byte with the asset files on disk, found relative to this source file, and it is expected to
 * match on a hash of the name alone. The PNG checks walk the chunk list and read the header
 * fields. The decode checks confirm sizes and alpha, and that a picture still held is shared
 * instead of decoded again.
 */
#include "editor/EmbeddedImages.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cstring>

namespace pellax
{
namespace
{

// The path is built from this source file's own location, so the assets are found whatever the
// working directory is; an unreadable file leaves the block empty and the caller's ASSERT_GT
// fails.
juce::MemoryBlock assetBytes (const char* fileName)
{
    juce::MemoryBlock bytes;
    juce::File (__FILE__).getParentDirectory().getChildFile ("../../assets").getChildFile (fileName).loadFileAsData (bytes);
    return bytes;
}

// The lookup's hash: h = 31 h + c over the name's bytes read as signed, modulo 2^32.
juce::uint32 nameHash (const char* name)
{
    juce::uint32 h = 0;

    // The signed char cast makes bytes from 0x80 up count as negative: 0x80 adds 0xffffff80, not
    // 0x80.
    for (auto* c = name; *c != 0; ++c)
        h = 31u * h + (juce::uint32) (juce::int32) (signed char) *c;

    return h;
}

TEST (EmbeddedImages, TheLookupKeysAreTheHashesOfTheResourceNames)
{
    EXPECT_EQ (nameHash ("background_png"), 0x551aef98u);
    EXPECT_EQ (nameHash ("knob_png"), 0xe90704e0u);
}

struct ResourceCase
{
    const char* name;
    const char* assetFile; // null: no resource
};

// knob_qOg reaches knob.png because q and O differ from p and n by +1 and -31, and 961 × 1 + 31 ×
// -31 = 0 leaves the hash unchanged.
class ResourceLookup : public ::testing::TestWithParam<ResourceCase> {};

TEST_P (ResourceLookup, GivesTheFilesBytesOrNullAndZero)
{
    const auto& c = GetParam();
    // Starts at -1, so a lookup that never writes the size fails the check for 0.
    int size = -1;
    const auto* data = BinaryData::getNamedResource (c.name, size);

    if (c.assetFile == nullptr)
    {
        EXPECT_EQ (data, nullptr);
        EXPECT_EQ (size, 0);
        return;
    }

    const auto expected = assetBytes (c.assetFile);
    ASSERT_GT (expected.getSize(), 0u);
    ASSERT_NE (data, nullptr);
    ASSERT_EQ ((size_t) size, expected.getSize());
    EXPECT_EQ (std::memcmp (data, expected.getData(), expected.getSize()), 0);
}

// Only the hash is compared, so names that hash alike find the same picture; "knob_pr\xeb"
// does so only when its last byte counts as negative.
INSTANTIATE_TEST_SUITE_P (Names, ResourceLookup, ::testing::Values (
    ResourceCase { "background_png", "background.png" },
    ResourceCase { "knob_png", "knob.png" },
    ResourceCase { "knob_qOg", "knob.png" },
    ResourceCase { "knob_pr\xeb", "knob.png" },
    ResourceCase { "KNOB_PNG", nullptr },
    ResourceCase { "BACKGROUND_PNG", nullptr },
    ResourceCase { "knob", nullptr },
    ResourceCase { "background.png", nullptr },
    ResourceCase { "", nullptr },
    ResourceCase { nullptr, nullptr }));

struct PngCase
{
    const char* name;
    juce::uint32 width, height;
    juce::uint8 colourType;
};

class EmbeddedPng : public ::testing::TestWithParam<PngCase> {};

// The pictures are drawn as stored: 8-bit, not interlaced, and nothing but pixel data, so no
// gamma or colour profile can shift their colours.
TEST_P (EmbeddedPng, HasTheDesignSizeTypeAndOnlyPixelChunks)
{
    const auto& c = GetParam();
    int size = 0;
    const auto* bytes = reinterpret_cast<const juce::uint8*> (BinaryData::getNamedResource (c.name, size));
    ASSERT_NE (bytes, nullptr);

    const juce::uint8 signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // 33 bytes is the signature plus one whole header chunk: 4 for length, 4 for type, 13 of data
    // and 4 of checksum.
    ASSERT_GT (size, 33);
    EXPECT_EQ (std::memcmp (bytes, signature, sizeof (signature)), 0);

    juce::StringArray chunks;

    // Each chunk takes 12 bytes beyond its data, for length, type and checksum; the walk ends once
    // fewer than 8 bytes are left. addIfNotAlreadyThere keeps distinct types in first-seen order,
    // so several IDAT chunks still give the three-name list.
    for (int pos = 8; pos + 8 <= size;)
    {
        const auto length = juce::ByteOrder::bigEndianInt (bytes + pos);
        chunks.addIfNotAlreadyThere (juce::String::fromUTF8 ((const char*) bytes + pos + 4, 4));
        pos += 12 + (int) length;
    }

    EXPECT_EQ (chunks, juce::StringArray ({ "IHDR", "IDAT", "IEND" }));

    // The header's data begins at 16, after the signature and that chunk's length and type; byte 8
    // is the bit depth, 9 the colour type and 12 the interlace method.
    const auto* header = bytes + 16;
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (header), c.width);
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (header + 4), c.height);
    EXPECT_EQ (header[8], 8);
    EXPECT_EQ (header[9], c.colourType);
    EXPECT_EQ (header[12], 0);
}

// Colour type 2 is RGB and 6 is RGB with alpha, which the decode test below matches.
INSTANTIATE_TEST_SUITE_P (Pictures, EmbeddedPng, ::testing::Values (
    PngCase { "background_png", 768, 1352, 2 },
    PngCase { "knob_png", 108, 108, 6 }));

TEST (EmbeddedImages, DecodeToTheirPixelSizesWithAlphaOnlyForTheKnob)
{
    const auto background = loadEmbeddedImage ("background_png");
    const auto knob = loadEmbeddedImage ("knob_png");

    ASSERT_TRUE (background.isValid());
    EXPECT_EQ (background.getBounds(), juce::Rectangle<int> (768, 1352));
    EXPECT_FALSE (background.hasAlphaChannel());

    ASSERT_TRUE (knob.isValid());
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (108, 108));
    EXPECT_TRUE (knob.hasAlphaChannel());
}

TEST (EmbeddedImages, AnUnknownNameGivesAnInvalidImage)
{
    EXPECT_FALSE (loadEmbeddedImage ("knob").isValid());
    EXPECT_FALSE (loadEmbeddedImage (nullptr).isValid());
}

TEST (EmbeddedImages, ASecondLoadWhileThePictureIsHeldIsNotDecodedAgain)
{
    const auto first = loadEmbeddedImage ("knob_png");
    // Image equality compares the shared pixel data, so this holds only if the second load returns
    // the picture that is already held.
    EXPECT_TRUE (loadEmbeddedImage ("knob_png") == first);
}

} // namespace
} // namespace pellax
