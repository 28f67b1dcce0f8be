#include "tests/AllocationCounter.h"

#include <cstdlib>

namespace
{
__attribute__ ((tls_model ("initial-exec"))) thread_local bool counting = false;
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t allocations = 0;

void note()
{
    if (counting)
        ++allocations;
}
} // namespace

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

ScopedAllocationCounter::ScopedAllocationCounter()
{
    allocations = 0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() { counting = false; }

std::size_t ScopedAllocationCounter::count() const { return allocations; }

} // namespace pellax
