#pragma once

#include <cstdint>
#include <cstring>

namespace pellax
{

// A double's bits, for comparing results to the last bit (NaNs and signed zeros included).
inline std::uint64_t bitsOf (double value)
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

} // namespace pellax
