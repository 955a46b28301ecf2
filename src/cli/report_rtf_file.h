#pragma once

#include <streambuf>
#include <string>
#include <string_view>

// "--rtf FILE": the report a subcommand writes to standard output, saved as well as
// the report window's RTF file.
namespace ondrel::cli {

// Passes every byte on to another buffer unchanged and keeps a copy of it.
class CopyingBuffer : public std::streambuf {
 public:
  explicit CopyingBuffer(std::streambuf* next) : next_(next) {}
  const std::string& Copy() const { return copy_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  std::streambuf* next_;
  std::string copy_;
};

// Writes the UTF-8 report text as the RTF file the report window would save for it,
// through a temporary file renamed over `path`, so a failed save leaves whatever
// `path` held. Returns an empty string when saved, else the Portuguese reason.
std::string SaveReportRtf(const std::string& path, std::string_view utf8Report);

}  // namespace ondrel::cli
