// Every kind of column exported to each format and read back equals the original
// under the formats' typing rules; our .ods and .xlsx files open in LibreOffice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/utf8.h"
#include "table/csv_export.h"
#include "table/ods_export.h"
#include "table/ods_import.h"
#include "table/spreadsheet_import.h"
#include "table/spreadsheet_test_support.h"
#include "table/text_import.h"
#include "table/xlsx_export.h"

namespace ondrel {
namespace {

// The three arrays run in parallel, one entry per record, so all of them must keep the eight
// entries the loop walks. NAN and nullptr stand for cells that are never set: record 2 has no
// number and no date, record 3 no text.
Table Original() {
  Table t;
  t.AddNumericColumn("bloco");
  t.AddTextColumn("tratamento", 30);
  t.AddOtherColumn("data");
  t.AddNumericColumn("peso");
  // 0.1 + 0.2 needs 17 significant digits to come back exactly, so it tells the exact formats from
  // the one that prints 16.
  const double numbers[] = {1, 2, NAN, -3.25, 1.0 / 3.0, 1e20, 0.1 + 0.2, -1.5e-7};
  const char* texts[] = {"Adubação", "diz \"sim\"", "x;y",       nullptr,
                         "a<b & c>", "  espaços  ", "ração 'A'", ""};
  // 1 (1899-12-31) and -400 are before Excel's first date; 0.5 is a time alone.
  const double days[] = {45366, 45366 + 750.0 / 1440, NAN, 45292, 1, 45657.999988425923, -400, 0.5};
  t.ResizeRecords(8);
  for (std::size_t r = 0; r < 8; ++r) {
    if (!std::isnan(numbers[r])) t.SetNumber(0, r, numbers[r]);
    if (texts[r] != nullptr) t.SetText(1, r, texts[r]);
    if (!std::isnan(days[r])) t.SetNumber(2, r, days[r]);
    // Eighths are exact in binary and short in decimal (1000.125 up to 1000.875), so this column
    // loses nothing in any of the formats.
    t.SetNumber(3, r, 1000.0 + static_cast<double>(r) * 0.125);
  }
  return t;
}

double Sixteen(double v) {
  // The .xlsx writer prints numbers with printf's "%.16G".
  char b[64];
  std::snprintf(b, sizeof b, "%.16G", v);
  return std::strtod(b, nullptr);
}

std::string WithoutQuotes(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != '"') out += c;
  }
  return out;
}

enum class Format { Ods, Xlsx, Csv };

// What each format's typing rules make of a column and its cells.
void Check(const Table& original, const Table& back, Format f) {
  // The ASSERT macros leave only this function when they fail; the calling test goes on with its
  // next format.
  ASSERT_EQ(back.ColumnCount(), original.ColumnCount());
  ASSERT_EQ(back.RecordCount(), original.RecordCount());
  const SheetLocale loc;
  for (std::size_t c = 0; c < original.ColumnCount(); ++c) {
    SCOPED_TRACE("coluna " + original.Name(c));
    EXPECT_EQ(back.Name(c), original.Name(c));
    const ColumnKind kind = original.Kind(c);
    // Dates keep their kind only through XLSX. From ODS and CSV they come back as a text column,
    // which is why the date branch below compares texts for those two.
    const ColumnKind expectedKind =
        kind == ColumnKind::Other && f != Format::Xlsx ? ColumnKind::Text : kind;
    ASSERT_EQ(back.Kind(c), expectedKind);
    std::size_t longest = 0;
    for (std::size_t r = 0; r < original.RecordCount(); ++r) {
      SCOPED_TRACE("registro " + std::to_string(r));
      // Asks the column read back, not the original one, so the null date of record 2 counts as
      // well: its column has become text in CSV.
      if (original.IsNull(c, r)) {
        // The text import keeps an empty field of a text column as an empty text.
        if (f == Format::Csv && back.IsText(c)) {
          EXPECT_EQ(back.Text(c, r), "");
        } else {
          EXPECT_TRUE(back.IsNull(c, r));
        }
        continue;
      }
      if (kind == ColumnKind::Numeric) {
        EXPECT_EQ(back.Number(c, r),
                  f == Format::Xlsx ? Sixteen(original.Number(c, r)) : original.Number(c, r));
      } else if (kind == ColumnKind::Other) {
        const double d = original.Number(c, r);
        if (f == Format::Xlsx) {
          // The tolerance is in days, about 9 microseconds. It leaves room for the 16-digit print,
          // which cuts 45657.999988425923 after its eleventh decimal.
          EXPECT_NEAR(back.Number(c, r), d, 1e-10);
        } else {
          EXPECT_EQ(back.Text(c, r),
                    f == Format::Ods ? DateTimeValueText(d, loc) : DateTimeText(d, loc));
          longest = std::max(longest, back.Text(c, r).size());
        }
      } else {
        // Texts come back trimmed from ODS and CSV, without their quotes from CSV; an
        // empty text is an empty cell.
        std::string text(original.Text(c, r));
        // Trimming comes before the quotes are dropped, so blanks just inside a pair of quotes
        // would stay in the expected text.
        if (f != Format::Xlsx) text = utf8::Trim(text);
        if (f == Format::Csv) text = WithoutQuotes(text);
        if (text.empty()) {
          if (f == Format::Csv) {
            EXPECT_EQ(back.Text(c, r), "");
          } else {
            EXPECT_TRUE(back.IsNull(c, r));
          }
        } else {
          EXPECT_EQ(back.Text(c, r), text);
          longest = std::max(longest, utf8::Length(text));
        }
      }
    }
    if (back.IsText(c)) {
      // Each reader has a smallest declared length, and a longer text raises it. In the long text
      // test the longest has 7 + 300 + 4 = 311 characters, past all three minimums, so 311 is
      // expected there.
      const int declared = f == Format::Ods ? 50 : f == Format::Xlsx ? 255 : 100;
      EXPECT_EQ(back.TextLength(c), std::max<int>(declared, static_cast<int>(longest)));
    }
  }
}

TEST(SpreadsheetRoundTrip, EveryKindThroughEveryFormat) {
  const auto dir = test::ScratchDir();
  const Table t = Original();
  ExportOds(t, (dir / "a.ods").string(), SheetLocale{});
  ExportXlsx(t, (dir / "a.xlsx").string());
  ExportCsv(t, (dir / "a.csv").string(), SheetLocale{});
  {
    SCOPED_TRACE("ods");
    const SheetImport r = ImportOds((dir / "a.ods").string());
    ASSERT_TRUE(r.imported);
    Check(t, r.table, Format::Ods);
  }
  {
    SCOPED_TRACE("xlsx");
    const SheetImport r = ImportExcelWorkbook((dir / "a.xlsx").string(), SheetLocale{});
    ASSERT_TRUE(r.imported);
    Check(t, r.table, Format::Xlsx);
  }
  {
    SCOPED_TRACE("csv");
    const TextImport r = ImportTextFile((dir / "a.csv").string());
    ASSERT_FALSE(r.empty);
    // The reader is given just the path, so it has to find the separator from the file itself.
    EXPECT_EQ(r.separator, ';');
    Check(t, r.table, Format::Csv);
  }
}

TEST(SpreadsheetRoundTrip, LongTextsAndManyRecords) {
  // A text past every declared length, and enough rows to cross the writers' buffers.
  const auto dir = test::ScratchDir();
  Table t;
  t.AddTextColumn("texto", 30);
  t.AddNumericColumn("x");
  t.ResizeRecords(20000);
  const std::string longText = "início " + std::string(300, 'x') + " fim";
  for (std::size_t r = 0; r < t.RecordCount(); ++r) {
    // Only record 7 holds the long text, so one cell among 20000 has to widen the column.
    t.SetText(0, r, r == 7 ? longText : "t" + std::to_string(r));
    // Most sevenths have no short decimal form: 1/7 needs 17 digits, and XLSX is expected to
    // return it as 0.1428571428571428.
    t.SetNumber(1, r, static_cast<double>(r) / 7.0);
  }
  ExportOds(t, (dir / "a.ods").string(), SheetLocale{});
  ExportXlsx(t, (dir / "a.xlsx").string());
  Check(t, ImportOds((dir / "a.ods").string()).table, Format::Ods);
  Check(t, ImportExcelWorkbook((dir / "a.xlsx").string(), SheetLocale{}).table, Format::Xlsx);
}

// Our files as LibreOffice reads them: each converted to CSV by LibreOffice in
// headless mode, then compared cell by cell with the table.
TEST(SpreadsheetRoundTrip, OurFilesOpenInLibreOffice) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "LibreOffice (soffice) não está instalado; verificação omitida";
  const auto dir = test::ScratchDir();
  const Table t = Original();
  ExportOds(t, (dir / "ours_ods.ods").string(), SheetLocale{});
  ExportXlsx(t, (dir / "ours_xlsx.xlsx").string());
  // The home folder and the user profile both point into the scratch folder, so the run doesn't
  // depend on the user's own LibreOffice settings. The two inputs have different base names
  // because the CSV files take those names and would otherwise overwrite each other. The 59 in the
  // filter options is the character code of the ';' the lines are split by below.
  const std::string cmd = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                          "' soffice --headless --norestore '-env:UserInstallation=file://" +
                          dir.string() +
                          "/profile' --convert-to 'csv:Text - txt - csv "
                          "(StarCalc):59,34,76,1,,0,false,true,false,false' "
                          "ours_ods.ods ours_xlsx.xlsx >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* name : {"ours_ods.csv", "ours_xlsx.csv"}) {
    SCOPED_TRACE(name);
    const bool ods = std::string(name) == "ours_ods.csv";
    const std::string bytes = test::ReadFileBytes(dir / name);
    ASSERT_FALSE(bytes.empty());
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
      // Without a line break ahead, find gives npos and min turns it into the end of the bytes, so
      // an unfinished last line is still taken. A final line break adds no empty line, because the
      // loop stops once at reaches the size.
      const auto end = std::min(bytes.find('\n', at), bytes.size());
      std::string line = bytes.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      at = end + 1;
    }
    // One line per record plus the header holds only while no text in the table contains a line
    // break.
    ASSERT_EQ(lines.size(), t.RecordCount() + 1);
    const auto header = SplitDelimitedLine(lines[0], ';');
    ASSERT_EQ(header.size(), t.ColumnCount());
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) EXPECT_EQ(header[c], t.Name(c));
    for (std::size_t r = 0; r < t.RecordCount(); ++r) {
      auto fields = SplitDelimitedLine(lines[r + 1], ';');
      // Fields missing at the end of a line become empty, which is what a null cell expects;
      // indexing by column would otherwise run past the vector.
      fields.resize(t.ColumnCount());
      for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
        SCOPED_TRACE("linha " + std::to_string(r) + " coluna " + std::to_string(c));
        const std::string& got = fields[c];
        if (t.IsNull(c, r)) {
          EXPECT_EQ(got, "");
        } else if (t.IsNumeric(c)) {
          // LibreOffice prints 15 significant digits, with its own locale's separator.
          std::string g = got;
          for (char& ch : g) ch = ch == ',' ? '.' : ch;
          const double v = std::strtod(g.c_str(), nullptr);
          // Rounding to 15 significant digits moves a value by at most 5e-15 of its size, so a
          // relative 1e-14 fits both 1e20 and -1.5e-7.
          EXPECT_NEAR(v, t.Number(c, r), std::abs(t.Number(c, r)) * 1e-14) << got;
        } else if (t.IsText(c)) {
          // Compared untrimmed: the blanks around "  espaços  " must be in the file even though
          // our own ODS reader trims them.
          EXPECT_EQ(got, t.Text(c, r));
        } else {
          // Dates: LibreOffice shows them in its own locale's order of day and month.
          const SheetLocale loc;
          const std::string dmy =
              ods ? DateTimeValueText(t.Number(c, r), loc) : DateTimeValueText(t.Number(c, r), loc);
          // Swaps the first two three-character pieces: 15/03/2024 becomes 03/15/2024. This relies
          // on a two-digit day and month, each followed by one separator.
          const std::string mdy = dmy.substr(3, 3) + dmy.substr(0, 3) + dmy.substr(6);
          EXPECT_TRUE(got == dmy || got == mdy) << got << " vs " << dmy;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ondrel
