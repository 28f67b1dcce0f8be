#pragma once

#include <cstddef>

namespace pellax
{

// What this process has read from files so far, in bytes.
std::size_t bytesRead();

} // namespace pellax
