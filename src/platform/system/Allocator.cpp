/*
 * Caps glibc's malloc at two arenas; with any other C library it does nothing.
 */
#include "platform/system/Allocator.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace parlobox {

void shareAllocatorArenas() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace parlobox
