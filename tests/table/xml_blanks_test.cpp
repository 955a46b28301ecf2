// The blanks dropped from XML parts as they are decompressed: what the XML reader
// drops anyway, and nothing it keeps.
#include "table/xml_blanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/spreadsheet_common.h"
#include "table/spreadsheet_test_support.h"
#include "table/table.h"
#include "table/xlsx_import.h"

namespace ondrel {
namespace {

// Runs `xml` through one squeezer in slices of `piece` bytes and returns what it wrote to `out`.
// `piece` must be above zero, or the loop would never advance; the last slice may be shorter,
// since substr stops at the end of the text.
std::string Squeeze(const std::string& xml, std::size_t piece) {
  std::string out;
  XmlBlankSqueezer s(out);
  for (std::size_t i = 0; i < xml.size(); i += piece) s.Add(std::string_view(xml).substr(i, piece));
  s.Finish();
  return out;
}

TEST(XmlBlanks, DropsOnlyWhatTheReaderDrops) {
  struct Case {
    std::string in, out;
  };
  // Blanks go when they stand between two tags, unless those are the start and end tag of one
  // element: in the seventh case the break after the declaration is dropped, while the one that is
  // all of <r> stays.
  const std::vector<Case> cases = {
      {"<a>\n  <b>1</b>\n  <c/>  \n</a>", "<a><b>1</b><c/></a>"},
      // An element's only content is kept, blanks or not; so are blanks in a text.
      {"<t xml:space=\"preserve\">   </t>", "<t xml:space=\"preserve\">   </t>"},
      {"<t>  a  b  </t>", "<t>  a  b  </t>"},
      {"<p><s/>  b</p>", "<p><s/>  b</p>"},
      // Blanks between attributes collapse to one; attribute values keep theirs.
      {"<c   r=\"A1\"\n\t s='  2 '  >x</c>", "<c r=\"A1\" s='  2 ' >x</c>"},
      {"<v><![CDATA[  <x>  ]]></v>  <w/>", "<v><![CDATA[  <x>  ]]></v><w/>"},
      {"<?xml version=\"1.0\"?>\n<r>\n</r>", "<?xml version=\"1.0\"?><r>\n</r>"},
      {"<r></r>   ", "<r></r>"},
  };
  for (const Case& c : cases) {
    // Whole and one byte at a time: a piece may end anywhere.
    EXPECT_EQ(Squeeze(c.in, c.in.size()), c.out) << c.in;
    // Single bytes split every tag, quoted value and CDATA mark over several Add calls, so this
    // fails if the squeezer forgets its state between calls.
    EXPECT_EQ(Squeeze(c.in, 1), c.out) << c.in;
  }
}

TEST(XmlBlanks, AGiantRunOfBlanksCostsNothingUnlessItIsAText) {
  const std::string run(Table::kMaxTextBytes + 10, ' ');
  // The run is 10 bytes over the limit of a single text and spans many slices. Between two tags it
  // must vanish; as the only content of <t> it counts as text and must be refused.
  EXPECT_EQ(Squeeze("<a><b/>" + run + "<c/></a>", 1 << 16), "<a><b/><c/></a>");
  EXPECT_THROW(Squeeze("<t>" + run + "</t>", 1 << 16), SpreadsheetError);
}

// `strings` and `rows` are pasted in unescaped, so both must be well-formed XML. A cell with t="s"
// names its string by its zero-based position in `strings`.
void WriteSheet(const std::filesystem::path& path, const std::string& strings,
                const std::string& rows) {
  test::WriteZip(
      path,
      {{"xl/workbook.xml",
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"d\" r:id=\"rId1\"/></sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId3\" Type=\"x/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>"},
       {"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"},
       {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}});
}

TEST(XmlBlanks, AnXlsxSheetOfBlanksReadsAsItsCells) {
  const auto dir = test::ScratchDir();
  const std::string blanks(20u << 20, ' ');
  WriteSheet(dir / "b.xlsx", "<si><t>nome</t></si><si><t xml:space=\"preserve\"> a  b </t></si>",
             "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>" + blanks + "<row r=\"2\">" +
                 blanks + "<c r=\"A2\" t=\"s\"><v>1</v></c></row>" + blanks +
                 "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>x</t></is></c></row>");
  const SheetImport r = ImportXlsx((dir / "b.xlsx").string(), SheetLocale{});
  // Row 1 gives the column name, so three rows make two records.
  ASSERT_TRUE(r.imported) << r.message;
  ASSERT_EQ(r.table.RecordCount(), 2u);
  EXPECT_EQ(r.table.Text(0, 0), " a  b ");
  EXPECT_EQ(r.table.Text(0, 1), "x");
}

TEST(XmlBlanks, SharedStringReferencesCountAgainstTheTextLimit) {
  // One 1,000-byte string in 1,500 cells: 1.5 MB of text from a few kilobytes.
  const auto dir = test::ScratchDir();
  // The header takes string 1, so that the 1,500 records in rows 2 to 1501 all point to string 0.
  std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>";
  for (int r = 2; r <= 1501; ++r) {
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
            "\" t=\"s\"><v>0</v></c></row>";
  }
  WriteSheet(dir / "s.xlsx", "<si><t>" + std::string(1000, 'x') + "</t></si><si><t>v</t></si>",
             rows);
  SheetLimits limits;
  limits.maxTextBytes = 1'000'000;
  try {
    ImportXlsx((dir / "s.xlsx").string(), SheetLocale{}, limits);
    FAIL() << "1.5 MB of shared text passed a 1 MB limit";
  } catch (const SpreadsheetError& e) {
    // The expected message is built from `limits`, so this check has to come before the limit is
    // raised.
    EXPECT_EQ(std::string(e.what()), TooMuchTextMessage(limits));
  }
  // The same file passes once 1,500 x 1,000 bytes fit, which shows that the limit alone caused the
  // refusal.
  limits.maxTextBytes = 2'000'000;
  const SheetImport r = ImportXlsx((dir / "s.xlsx").string(), SheetLocale{}, limits);
  ASSERT_TRUE(r.imported);
  EXPECT_EQ(r.table.RecordCount(), 1500u);
}

}  // namespace
}  // namespace ondrel
