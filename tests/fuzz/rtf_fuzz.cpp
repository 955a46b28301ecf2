// libFuzzer target of the report files' RTF reader. The reader must never crash, hang
// or read out of bounds, and what it reads must survive a write and a second read.
//
//   scripts/fuzz 300 rtf      (seeds: the report fixtures in tests/data/report)
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "report/rtf_document.h"

namespace {

bool SameDocument(const ondrel::rtf::Document& a, const ondrel::rtf::Document& b) {
  if (a.paragraphs.size() != b.paragraphs.size()) return false;
  for (std::size_t i = 0; i < a.paragraphs.size(); ++i) {
    const auto& p = a.paragraphs[i];
    const auto& q = b.paragraphs[i];
    if (p.align != q.align || p.bullet != q.bullet) return false;
    std::string tp, tq;
    for (const auto& r : p.runs) tp += r.text;
    for (const auto& r : q.runs) tq += r.text;
    if (tp != tq) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  ondrel::rtf::Document doc;
  try {
    doc = ondrel::rtf::ReadRtf(in);
  } catch (const ondrel::rtf::RtfError&) {
    return 0;
  }
  const ondrel::rtf::Document again = ondrel::rtf::ReadRtf(ondrel::rtf::WriteRtf(doc));
  if (!SameDocument(doc, again)) std::abort();
  return 0;
}
