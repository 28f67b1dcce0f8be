#include "tests/AllocationCounter.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace pellax
{
namespace
{

// Where each allocation lands, so that the compiler cannot drop it.
void* volatile kept = nullptr;

juce::HeapBlock<float> heapBlock;

struct alignas (64) OverAligned
{
    float values[16];
};

struct Allocation
{
    const char* what;
    void (*allocate)();
    void (*release)();
};

const Allocation allocations[] {
    { "new", [] { kept = new int (1); }, [] { delete static_cast<int*> (kept); } },
    { "OverAlignedNew", [] { kept = new OverAligned(); }, [] { delete static_cast<OverAligned*> (kept); } },
    { "malloc", [] { kept = std::malloc (16); }, [] { std::free (kept); } },
    { "calloc", [] { kept = std::calloc (4, 4); }, [] { std::free (kept); } },
    { "realloc", [] { kept = std::realloc (nullptr, 16); }, [] { std::free (kept); } },
    { "HeapBlock", [] { heapBlock.malloc (64); kept = heapBlock.get(); }, [] { heapBlock.free(); } },
};

// The no-allocation tests are only as good as the counter: every way the audio code could reach
// the heap must show, on the counting thread only.
TEST (AllocationCounter, SeesEveryWayToTheHeapOnItsOwnThread)
{
    for (const auto& a : allocations)
    {
        std::size_t counted = 0;
        {
            ScopedAllocationCounter counter;
            a.allocate();
            counted = counter.count();
        }
        a.release();
        EXPECT_GE (counted, 1u) << a.what;

        // Started before counting: starting a thread allocates on the thread that starts it.
        std::atomic<bool> go { false };
        std::thread other ([&] { while (! go) std::this_thread::yield(); a.allocate(); a.release(); });
        {
            ScopedAllocationCounter counter;
            go = true;
            other.join();
            counted = counter.count();
        }
        EXPECT_EQ (counted, 0u) << a.what << " on another thread";
    }
}

} // namespace
} // namespace pellax
