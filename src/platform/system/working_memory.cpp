#include "platform/system/working_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qo::platform::system {

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks under 16 MB come from the heap rather than a mapping of their own, and up to 16 MB freed at
    // the top of a heap stays there. Setting either also stops glibc moving these bounds by itself.
    constexpr int Bound = 16 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, Bound);
    mallopt(M_TRIM_THRESHOLD, Bound);
#endif
}

} // namespace qo::platform::system
