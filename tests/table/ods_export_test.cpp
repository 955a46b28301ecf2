/*
 * Checks the ODS export at three levels: the content XML built from a table in memory, the ZIP
 * container written to disk, and the folder left behind by a failed and a successful export. The
 * first test calls OdsContentXml directly and compares the whole string, so attribute order and
 * spacing count too. The other two run ExportOds into a scratch folder and look at the result
 * through libzip, ZipReader or the raw bytes.
 */
#include "table/ods_export.h"

#include <zip.h>

#include <gtest/gtest.h>

#include "table/spreadsheet_test_support.h"
#include "table/zip_archive.h"

namespace ondrel {
namespace {

TEST(OdsExport, ContentTextCellByCell) {
  Table t;
  t.AddNumericColumn("peso");
  t.AddTextColumn("obs", 30);
  t.ResizeRecords(2);
  // Only record 0 of peso gets a number. Record 1 stays blank and must come out as a string cell
  // with an empty paragraph, not as a zero.
  t.SetNumber(0, 0, 2.5);
  t.SetText(1, 0, "a<b");
  t.SetText(1, 1, "1,5");  // a text that reads as a number becomes a number cell
  // Written by hand from the format's rules.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:office:version=\"1.2\">"
      "<office:body><office:spreadsheet><table:table table:name=\"Dados\">"
      "<table:table-row>"
      "<table:table-cell office:value-type=\"string\"><text:p>peso</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>obs</text:p></table:table-cell>"
      "</table:table-row><table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"2.5\"><text:p>2,5</text:p>"
      "</table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>a&lt;b</text:p></table:table-cell>"
      "</table:table-row><table:table-row>"
      "<table:table-cell office:value-type=\"string\"><text:p></text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"float\" office:value=\"1.5\"><text:p>1,5</text:p>"
      "</table:table-cell>"
      "</table:table-row>"
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  // The default locale writes a decimal comma in the visible paragraph, while office:value keeps
  // the point: 2.5 is shown as 2,5, and the text 1,5 is stored as 1.5.
  EXPECT_EQ(OdsContentXml(t, SheetLocale{}), expected);
}

TEST(OdsExport, ThreeEntriesInOrderMimetypeStored) {
  const auto dir = test::ScratchDir();
  Table t;
  t.AddNumericColumn("x");
  // A column with no records is enough here, since only the container is examined.
  ExportOds(t, (dir / "a.ods").string(), {});
  int err = 0;
  zip_t* z = zip_open((dir / "a.ods").string().c_str(), ZIP_RDONLY, &err);
  ASSERT_NE(z, nullptr);
  ASSERT_EQ(zip_get_num_entries(z, 0), 3);
  const char* names[] = {"mimetype", "content.xml", "META-INF/manifest.xml"};
  const zip_uint16_t methods[] = {ZIP_CM_STORE, ZIP_CM_DEFLATE, ZIP_CM_DEFLATE};
  for (zip_uint64_t i = 0; i < 3; ++i) {
    zip_stat_t st;
    // Looking entries up by index rather than by name is what checks their order.
    ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
    EXPECT_STREQ(st.name, names[i]);
    EXPECT_EQ(st.comp_method, methods[i]) << names[i];
  }
  // Closes the archive without writing anything back.
  zip_discard(z);
  // The stored mimetype sits where file-type sniffers look for it: right after the
  // first local header (30 bytes + the 8-byte name, no extra field).
  const std::string bytes = test::ReadFileBytes(dir / "a.ods");
  // 38 is 30 + 8, and 46 is the length of the media type. The match also needs the entry stored,
  // as deflated bytes would not read as plain text.
  EXPECT_EQ(bytes.substr(38, 46), "application/vnd.oasis.opendocument.spreadsheet");
  const ZipReader reader((dir / "a.ods").string());
  EXPECT_EQ(reader.Read("META-INF/manifest.xml", 1 << 20),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<manifest:manifest "
            "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
            "<manifest:file-entry manifest:full-path=\"/\" "
            "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
            "<manifest:file-entry manifest:full-path=\"content.xml\" "
            "manifest:media-type=\"text/xml\"/>"
            "</manifest:manifest>");
}

TEST(OdsExport, FailedExportLeavesTheOldFile) {
  const auto dir = test::ScratchDir();
  test::WriteFileBytes(dir / "old.ods", "old");
  Table t;
  t.AddNumericColumn("x");
  // A folder that does not exist: nothing is written anywhere, no temporary file left.
  EXPECT_THROW(ExportOds(t, (dir / "no" / "a.ods").string(), {}), SpreadsheetError);
  ExportOds(t, (dir / "old.ods").string(), {});
  EXPECT_NE(test::ReadFileBytes(dir / "old.ods"), "old");
  // Counts the direct entries once both exports have run: old.ods alone gives 1, so a leftover
  // temporary file or a newly created "no" folder would raise it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator{}),
            1);
}

}  // namespace
}  // namespace ondrel
