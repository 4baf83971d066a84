#include "Free_Memory.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void give_back_free_memory() {
#if defined(__GLIBC__)
    // Trims every thread's arena, and the free pages inside them, not only the top of the main heap.
    malloc_trim(0);
#endif
}
