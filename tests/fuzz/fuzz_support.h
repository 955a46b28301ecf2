#pragma once

// What the fuzz targets share: a scratch file per process for the readers that
// take a path, and the rule that a reader may refuse input only by its own errors.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace ondrel::fuzz {

// A file of this process under /dev/shm (memory) when there is one, else /tmp.
inline const std::string& ScratchPath(const char* extension) {
  static const std::string path = [extension] {
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/ondrel_fuzz_" + std::to_string(::getpid()) + extension;
  }();
  return path;
}

inline void WriteScratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace ondrel::fuzz
