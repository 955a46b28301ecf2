#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "table/zip_archive.h"

namespace ondrel::test {

// A fresh folder per test for the files it writes.
inline std::filesystem::path ScratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      (std::string("ondrel_sheet_") + info->test_suite_name() + "_" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A ZIP container with the given entries, deflated.
inline void WriteZip(const std::filesystem::path& path,
                     std::initializer_list<std::pair<std::string, std::string>> entries) {
  ZipWriter zip(path.string());
  for (const auto& [name, data] : entries) zip.AddDeflated(name, data);
  zip.Close();
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// content.xml of a spreadsheet whose first sheet holds `rows` (table-row elements).
inline std::string OdsContent(const std::string& rows) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
         "<office:body><office:spreadsheet><table:table table:name=\"S\">" +
         rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

// Shorthands for rows of text cells: Cell("x") is a cell holding the paragraph x.
inline std::string Cell(const std::string& text, int repeat = 1) {
  std::string r =
      repeat > 1 ? " table:number-columns-repeated=\"" + std::to_string(repeat) + "\"" : "";
  return "<table:table-cell" + r + "><text:p>" + text + "</text:p></table:table-cell>";
}
inline std::string Row(const std::string& cells) {
  return "<table:table-row>" + cells + "</table:table-row>";
}

}  // namespace ondrel::test
