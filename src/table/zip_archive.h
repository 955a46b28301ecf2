#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct zip;

namespace ondrel {

// Reading the entries of a ZIP container (OpenDocument and Open XML files). Every
// failure throws SpreadsheetError with a Portuguese reason.
class ZipReader {
 public:
  explicit ZipReader(const std::string& path);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Whether the entry exists; Open XML part names are matched ignoring case.
  bool Has(const std::string& name, bool ignoreCase = false) const;
  // The whole entry, decompressed. An entry that would decompress to more than
  // maxBytes is refused before and while it is read, whatever its header claims, so
  // that a small hostile archive cannot fill memory.
  std::string Read(const std::string& name, std::uint64_t maxBytes, bool ignoreCase = false) const;
  // An XML part the same way, without the blanks its reader drops (XmlBlankSqueezer):
  // memory follows the part's content, not its blanks. maxBytes bounds the part as
  // decompressed, blanks included.
  std::string ReadXml(const std::string& name, std::uint64_t maxBytes,
                      bool ignoreCase = false) const;

 private:
  std::string ReadEntry(const std::string& name, std::uint64_t maxBytes, bool ignoreCase,
                        bool squeezeBlanks) const;
  struct zip* archive_ = nullptr;
};

// Writing a ZIP container entry by entry, in the order added. The archive is built
// in a file of its own and only complete archives are written.
class ZipWriter {
 public:
  explicit ZipWriter(const std::string& path);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void AddStored(const std::string& name, std::string data);
  void AddDeflated(const std::string& name, std::string data, int level = 6);
  // Writes the archive; without it nothing is written.
  void Close();

 private:
  void Add(const std::string& name, std::string data, bool deflate, int level);
  struct zip* archive_ = nullptr;
  std::deque<std::string> buffers_;  // libzip reads them at Close(); a deque never moves them
};

}  // namespace ondrel
