#pragma once

#include <cstddef>

namespace pellax
{

// Counts heap allocations made on this thread while an instance is alive.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const;
};

} // namespace pellax
