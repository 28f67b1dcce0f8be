#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace pellax
{

// What the preset folder holds is only read when it is an ordinary file: a FIFO would block the
// reader, a device might never end, a dangling or looping link cannot be read at all.
namespace PlainFile
{
    // True for a regular file, or a link that leads to one.
    bool exists (const juce::File& file);

    // The whole content of a plain file of at most maxBytes, reading no more than one byte past
    // that bound; nothing for anything else, or when reading fails.
    std::optional<juce::MemoryBlock> read (const juce::File& file, std::size_t maxBytes);

    // Writes the bytes to a new file beside the target and moves it over the target only once
    // all of them are written and flushed, so the target is always either the old or the new
    // content. The temporary file's name never ends like the target's, so a copy left behind
    // by a crash is never taken for one of ours.
    bool replace (const juce::File& target, const void* data, std::size_t numBytes);
}

} // namespace pellax
