#pragma once

#include <cstddef>
#include <cstdint>

namespace ondrel {

// Asks the kernel to back [data, data + bytes) with huge pages where it can. Large
// columns are touched once, front to back, right after their allocation; with 2 MB
// pages that first touch costs a fraction of the page faults. Only a hint: it does
// nothing for small blocks or where the kernel declines.
void HintHugePages(void* data, std::size_t bytes);

// reserve, hint, then resize: a container of n elements whose first touch (the
// zero fill of resize) runs on huge pages.
template <typename Container>
void ResizeLarge(Container& c, std::size_t n) {
  c.reserve(n);
  HintHugePages(c.data(), n * sizeof(*c.data()));
  c.resize(n);
}

// reserve and hint only, for containers filled by push_back.
template <typename Container>
void ReserveLarge(Container& c, std::size_t n) {
  c.reserve(n);
  HintHugePages(c.data(), n * sizeof(*c.data()));
}

}  // namespace ondrel
