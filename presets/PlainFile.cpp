#include "presets/PlainFile.h"

#include <filesystem>

namespace pellax::PlainFile
{
namespace
{

std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toRawUTF8());
}

bool writeAndFlush (const juce::File& file, const void* data, std::size_t numBytes)
{
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! out.write (data, numBytes))
        return false;

    // Also syncs the file to the disk, so that what the rename publishes is already there; the
    // size on the disk then shows that every byte arrived.
    out.flush();
    return out.getStatus().wasOk() && file.getSize() == (juce::int64) numBytes;
}

// A single rename: the framework's own move deletes the target first, and falls back to
// copying into it, either of which can leave no file at all when interrupted.
bool renameOver (const juce::File& source, const juce::File& target)
{
    std::error_code error;
    std::filesystem::rename (pathOf (source), pathOf (target), error);
    return ! error;
}

} // namespace

bool exists (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (pathOf (file), error);
}

std::optional<juce::MemoryBlock> read (const juce::File& file, std::size_t maxBytes)
{
    if (! exists (file))
        return {};

    juce::FileInputStream in (file);
    juce::MemoryBlock data;

    // One byte past the bound tells a file that grew beyond it since it was looked at.
    if (! in.openedOk() || in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1) > maxBytes
        || in.getStatus().failed())
        return {};

    return data;
}

bool replace (const juce::File& target, const void* data, std::size_t numBytes)
{
    const auto temporary = target.getSiblingFile (".saving-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()))
                               .getNonexistentSibling (false);

    if (writeAndFlush (temporary, data, numBytes) && renameOver (temporary, target))
        return true;

    temporary.deleteFile();
    return false;
}

} // namespace pellax::PlainFile
