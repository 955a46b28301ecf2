#include "cli/report_rtf_file.h"

#include <exception>

#include "report/report_rtf.h"
#include "table/file_access.h"

namespace ondrel::cli {

CopyingBuffer::int_type CopyingBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  copy_.push_back(traits_type::to_char_type(c));
  return next_->sputc(traits_type::to_char_type(c));
}

std::streamsize CopyingBuffer::xsputn(const char* s, std::streamsize n) {
  copy_.append(s, static_cast<std::size_t>(n));
  return next_->sputn(s, n);
}

int CopyingBuffer::sync() {
  return next_->pubsync();
}

std::string SaveReportRtf(const std::string& path, std::string_view utf8Report) {
  try {
    const std::string bytes = rtf::WriteRtf(rtf::ReportDocument(utf8Report));
    AtomicFileWriter file(path);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace ondrel::cli
