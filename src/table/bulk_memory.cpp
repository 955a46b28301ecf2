/*
 * Passes the kernel the whole 2 MB pages inside a block, rounding its start up and its end down
 * because madvise needs an aligned address; blocks under 4 MB are skipped.
 */
#include "table/bulk_memory.h"

#include <sys/mman.h>

namespace ondrel {

void HintHugePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (data == nullptr || bytes < 2 * kHuge) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
  if (last > first) {
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
}

}  // namespace ondrel
