#include "table/text_import.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/number_text.h"
#include "table/table_test_support.h"

namespace ondrel {
namespace {

TEST(NumberText, InvariantFormatOnly) {
  // Accepted forms: sign, point, exponent, blanks around.
  const std::pair<const char*, double> good[] = {
      {"1", 1.0},
      {" -2.5 ", -2.5},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {"-0", -0.0},
      {"1e-400", 0},
      {"007", 7.0},
      {"\t12\r", 12},
      {"2.5e+1", 25.0},
      {"123456789012345678901234567890", 1.2345678901234568e29}};
  for (const auto& [text, value] : good) {
    const auto v = ParseInvariantNumber(text);
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_EQ(*v, value) << text;
  }
  EXPECT_TRUE(std::signbit(*ParseInvariantNumber("-0")));
  for (const char* text : {"", " ", "1,5", "1.000.000", "abc", "1e", "e5", ".", "-", "1e999", "inf",
                           "nan", "Infinity", "0x10", "1 2", "--1", "1.2.3", "1e+"}) {
    EXPECT_FALSE(ParseInvariantNumber(text).has_value()) << text;
  }
}

TEST(TextImport, SeparatorIsTheMostFrequentWithTiesToTheEarlier) {
  const std::pair<const char*, char> cases[] = {
      {"a\tb\tc,d", '\t'},  // two tabs, one comma
      {"a;b,c", ';'},       // tie: ";" comes first
      {"a,b|c|d", '|'},       {"a,b,c,d;e", ','}, {"abc", ';'}, {"", ';'},
      {"a|b,c", ','},          // tie between "," and "|": "," comes first
      {"\"x;y;z\",a,b", ';'},  // quotes do not hide separators from the count
  };
  for (const auto& [line, sep] : cases) EXPECT_EQ(DetectSeparator(line), sep) << line;
}

TEST(TextImport, QuotedFieldsAndStrictSeparators) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitDelimitedLine("a;b;c", ';'), (V{"a", "b", "c"}));
  EXPECT_EQ(SplitDelimitedLine("a;;c;", ';'), (V{"a", "", "c", ""}));
  EXPECT_EQ(SplitDelimitedLine("\"a;b\";c", ';'), (V{"a;b", "c"}));
  EXPECT_EQ(SplitDelimitedLine("\"ele disse \"\"oi\"\"\";x", ';'), (V{"ele disse \"oi\"", "x"}));
  EXPECT_EQ(SplitDelimitedLine(" a b ; c", ';'), (V{" a b ", " c"}));
  EXPECT_EQ(SplitDelimitedLine("\"abc", ';'), (V{"abc"}));  // unterminated quote
  EXPECT_EQ(SplitDelimitedLine("\"ab\"cd;e", ';'), (V{"abcd", "e"}));
  EXPECT_EQ(SplitDelimitedLine("", ';'), V{});
  EXPECT_EQ(SplitDelimitedLine(";", ';'), (V{"", ""}));
}

TEST(TextImport, SemicolonFileWithCommaDecimals) {
  const TextImport r = ImportDelimitedText("a;b;c\n1,5;x;\n");
  ASSERT_FALSE(r.empty);
  EXPECT_EQ(r.separator, ';');
  EXPECT_EQ(TextImportMessage(r.separator), "Importado com sucesso usando separador [\";\"]");
  const Table& t = r.table;
  ASSERT_EQ(t.ColumnCount(), 3u);
  ASSERT_EQ(t.RecordCount(), 1u);
  EXPECT_TRUE(t.IsNumeric(0));
  EXPECT_EQ(t.Number(0, 0), 1.5);
  EXPECT_TRUE(t.IsText(1));
  EXPECT_EQ(t.TextLength(1), 100);
  EXPECT_EQ(t.Text(1, 0), "x");
  EXPECT_TRUE(t.IsText(2));
  EXPECT_EQ(t.TextLength(2), 100);
}

TEST(TextImport, NamesTypesAndRecords) {
  // Line 1: a quoted name, an empty name, a name in blanks. Line 2 types the columns.
  const TextImport r = ImportDelimitedText(
      "\"Trat\";;  peso  ;obs\r\n"
      "A;1;2,5;\"nota; com separador\"\r\n"
      "   \r\n"
      ";;;\r\n"
      "B;x;3;\"ele disse \"\"sim\"\"\"\r\n"
      "C;4\r\n"
      "D;5;6;7;8;9\r\n");
  const Table& t = r.table;
  ASSERT_EQ(t.ColumnCount(), 4u);
  EXPECT_EQ(t.Name(0), "Trat");
  EXPECT_EQ(t.Name(1), "Campo2");
  EXPECT_EQ(t.Name(2), "peso");
  EXPECT_EQ(t.Name(3), "obs");
  EXPECT_TRUE(t.IsText(0));
  EXPECT_TRUE(t.IsText(1));  // "x" among its numbers: every cell decides
  EXPECT_TRUE(t.IsNumeric(2));
  EXPECT_TRUE(t.IsText(3));
  // The blank line and the line of empty fields are dropped.
  ASSERT_EQ(t.RecordCount(), 4u);
  EXPECT_EQ(t.Text(0, 1), "B");
  EXPECT_EQ(t.Text(1, 1), "x") << "a word among numbers is kept, in a text column";
  EXPECT_EQ(t.Number(2, 0), 2.5);
  EXPECT_EQ(t.Text(3, 0), "nota; com separador");
  EXPECT_EQ(t.Text(3, 1), "ele disse sim") << "every double quote is removed";
  EXPECT_TRUE(t.IsNull(2, 2)) << "a missing field is null";
  EXPECT_TRUE(t.IsNull(3, 2));
  EXPECT_EQ(t.Number(2, 3), 6.0) << "fields beyond the columns are ignored";
  EXPECT_EQ(t.Text(3, 3), "7");
}

TEST(TextImport, CommaDecimalsReadWithEverySeparator) {
  // TAB-separated: "1,5" is a number written with a decimal comma, for typing too.
  const Table t = ImportDelimitedText("a\tb\n1,5\t2\n3,5\t4,5\n").table;
  EXPECT_TRUE(t.IsNumeric(0));
  EXPECT_EQ(t.Number(0, 1), 3.5);
  EXPECT_TRUE(t.IsNumeric(1));
  // In records a numeric column always reads "," as the decimal point.
  EXPECT_EQ(t.Number(1, 1), 4.5);
}

TEST(TextImport, HeaderOnlyAndMissingTypeLine) {
  const Table t = ImportDelimitedText("x,y,z\n").table;
  ASSERT_EQ(t.ColumnCount(), 3u);
  EXPECT_EQ(t.RecordCount(), 0u);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(t.IsText(c));
  // An empty field in line 2 is a missing value: the other cells type the column.
  const Table u = ImportDelimitedText("x;y\n;1\n2;3\n").table;
  EXPECT_TRUE(u.IsNumeric(0));
  EXPECT_TRUE(u.IsNull(0, 0));
  EXPECT_EQ(u.Number(0, 1), 2.0);
}

TEST(TextImport, LineEndsByteOrderMarkAndEncodings) {
  for (const char* text : {"a;b\n1;2\n3;4", "a;b\r\n1;2\r\n3;4\r\n", "a;b\r1;2\r3;4\r",
                           "\xEF\xBB\xBF"
                           "a;b\n1;2\n3;4\n"}) {
    const Table t = ImportDelimitedText(text).table;
    ASSERT_EQ(t.ColumnCount(), 2u) << text;
    EXPECT_EQ(t.Name(0), "a");
    ASSERT_EQ(t.RecordCount(), 2u) << text;
    EXPECT_EQ(t.Number(1, 1), 4.0);
  }
  // UTF-8 stays as it is; bytes that are not UTF-8 are read as Latin-1.
  EXPECT_EQ(ImportDelimitedText("região\nSão Paulo\n").table.Text(0, 0), "São Paulo");
  const TextImport latin = ImportDelimitedText("regi\xE3o\nS\xE3o Paulo\n");
  EXPECT_EQ(latin.table.Name(0), "região");
  EXPECT_EQ(latin.table.Text(0, 0), "São Paulo");
}

TEST(TextImport, EmptyFileChangesNothingAndLongTextsAreKeptWhole) {
  EXPECT_TRUE(ImportDelimitedText("").empty);
  EXPECT_TRUE(ImportDelimitedText("\xEF\xBB\xBF").empty);
  const std::string longText(250, 'x');
  const Table t = ImportDelimitedText("s\nabc\n" + longText + "\n").table;
  EXPECT_EQ(t.Text(0, 1), longText);
  EXPECT_EQ(t.TextLength(0), 250);
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

TEST(TextImport, LargeFilesReadTheSameFromDisk) {
  // Past 16 MB the file is mapped rather than read: the same table must come out.
  test::TempDir dir;
  std::string csv = "id;nome;valor\r\n";
  std::size_t rows = 0;
  while (csv.size() < (std::size_t{17} << 20)) {
    csv += std::to_string(rows) + ";\"Parcela; nº " + std::to_string(rows) + "\";" +
           std::to_string(rows) + ",25\r\n";
    ++rows;
  }
  test::WriteBytes(dir.File("grande.csv"), csv);
  const TextImport fromDisk = ImportTextFile(dir.File("grande.csv"));
  const TextImport fromMemory = ImportDelimitedText(csv);
  ASSERT_EQ(fromDisk.table.RecordCount(), rows);
  EXPECT_TRUE(fromDisk.table == fromMemory.table);
  EXPECT_EQ(fromDisk.table.Text(1, rows - 1), "Parcela; nº " + std::to_string(rows - 1));
  EXPECT_EQ(fromDisk.table.Number(2, 3), 3.25);
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

TEST(TextImport, SeveralQuotedFieldsInOneLineKeepTheirTexts) {
  // Each unquoted field is held while the next is unquoted; the earlier ones must
  // survive the later ones being made (short texts live inside the string object).
  const TextImport r = ImportDelimitedText(
      "\"trat\";\"local\";\"obs\";\"x\"\r\n"
      "\"Testemunha\";\"Fazenda 1\";\"a\";\"b\"\r\n"
      "\"Adubo\";\"Fazenda 2\";\"c\";\"d\"\r\n");
  const Table& t = r.table;
  ASSERT_EQ(t.ColumnCount(), 4u);
  EXPECT_EQ(t.Name(1), "local");
  ASSERT_EQ(t.RecordCount(), 2u);
  EXPECT_EQ(t.Text(0, 0), "Testemunha");
  EXPECT_EQ(t.Text(1, 0), "Fazenda 1");
  EXPECT_EQ(t.Text(2, 0), "a");
  EXPECT_EQ(t.Text(3, 0), "b");
  EXPECT_EQ(t.Text(1, 1), "Fazenda 2");
}

}  // namespace
}  // namespace ondrel
