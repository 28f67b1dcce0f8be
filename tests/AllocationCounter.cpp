#include "tests/AllocationCounter.h"

#include <cstdlib>

#if defined(_WIN32)
    #include <atomic>
    #include <windows.h>

// The C++ runtime's thread_local storage allocates on a thread's first use there, which would
// count itself: the counting thread is named by the system's id instead (never 0).
namespace
{
std::atomic<DWORD> countingThread { 0 };
std::size_t allocations = 0;

void note()
{
    if (countingThread.load (std::memory_order_relaxed) == GetCurrentThreadId())
        ++allocations;
}

void startCounting() { allocations = 0; countingThread = GetCurrentThreadId(); }
void stopCounting() { countingThread = 0; }
} // namespace

#else

namespace
{
__attribute__ ((tls_model ("initial-exec"))) thread_local bool counting = false;
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t allocations = 0;

void note()
{
    if (counting)
        ++allocations;
}

void startCounting() { allocations = 0; counting = true; }
void stopCounting() { counting = false; }
} // namespace

#endif

#if defined(__SANITIZE_ADDRESS__)
    #define BRINDLEX_COUNT_THROUGH_SANITIZER 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define BRINDLEX_COUNT_THROUGH_SANITIZER 1
    #endif
#endif

#if BRINDLEX_COUNT_THROUGH_SANITIZER

    #include <sanitizer/allocator_interface.h>

// AddressSanitizer owns the malloc family, and replacing it again breaks the sanitizer's start-up;
// its allocator reports every allocation (malloc, new, realloc, aligned forms) to these hooks.
namespace
{
void noteAllocation (const volatile void*, std::size_t) { note(); }
void ignoreFree (const volatile void*) {}

// Installed before main, while the program has a single thread, as the sanitizer requires.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (noteAllocation, ignoreFree);
} // namespace

#elif defined(_WIN32)

// Windows has no symbol interposition. The test program is linked with --wrap for the C
// runtime's allocation calls (tests/CMakeLists.txt), so every call from its own objects, the
// framework and the statically linked C++ runtime comes through here. Over-aligned operator new
// reaches _aligned_malloc through its import pointer, so that pointer is the one wrapped.
extern "C"
{
void* __real_malloc (std::size_t);
void* __real_calloc (std::size_t, std::size_t);
void* __real_realloc (void*, std::size_t);
extern void* (*__real___imp__aligned_malloc) (std::size_t, std::size_t);

void* __wrap_malloc (std::size_t size) { note(); return __real_malloc (size); }
void* __wrap_calloc (std::size_t count, std::size_t size) { note(); return __real_calloc (count, size); }
void* __wrap_realloc (void* p, std::size_t size) { note(); return __real_realloc (p, size); }

void* countedAlignedMalloc (std::size_t size, std::size_t alignment)
{
    note();
    return __real___imp__aligned_malloc (size, alignment);
}

void* (*__wrap___imp__aligned_malloc) (std::size_t, std::size_t) = countedAlignedMalloc;
}

#else

// Every heap allocation, from operator new or from JUCE's HeapBlock, ends in glibc's malloc
// family; the test program interposes it to count calls made on the counting thread.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size) { note(); return __libc_malloc (size); }
void* calloc (std::size_t count, std::size_t size) { note(); return __libc_calloc (count, size); }
void* realloc (void* p, std::size_t size) { note(); return __libc_realloc (p, size); }
void* aligned_alloc (std::size_t alignment, std::size_t size) { note(); return __libc_memalign (alignment, size); }
void* memalign (std::size_t alignment, std::size_t size) { note(); return __libc_memalign (alignment, size); }

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    note();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}
}

#endif

namespace pellax
{

ScopedAllocationCounter::ScopedAllocationCounter() { startCounting(); }

ScopedAllocationCounter::~ScopedAllocationCounter() { stopCounting(); }

std::size_t ScopedAllocationCounter::count() const { return allocations; }

} // namespace pellax
