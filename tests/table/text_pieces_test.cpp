// A delimited text read in pieces side by side must give the table and the warnings
// of a reading in one piece, wherever the cuts fall.
#include <gtest/gtest.h>

#include <string>

#include "table/text_import.h"
#include "table/text_records.h"

namespace ondrel {
namespace {

TextReadOptions InPieces(unsigned threads, std::size_t pieces) {
  TextReadOptions options;
  options.threads = threads;
  options.pieces = pieces;
  return options;
}

// Reads `text` in 1 to 9 pieces on 1 and 2 threads; every reading must agree with
// the one in a single piece, which is returned.
TextImport ReadEveryWay(const std::string& text) {
  const TextImport whole = ImportDelimitedText(text, {}, InPieces(1, 1));
  for (unsigned threads : {1u, 2u}) {
    for (std::size_t pieces = 2; pieces <= 9; ++pieces) {
      const TextImport cut = ImportDelimitedText(text, {}, InPieces(threads, pieces));
      EXPECT_TRUE(cut.table == whole.table) << pieces << " pieces, " << threads << " threads";
      EXPECT_EQ(cut.warnings, whole.warnings) << pieces << " pieces, " << threads << " threads";
      EXPECT_EQ(cut.separator, whole.separator);
    }
  }
  return whole;
}

TEST(TextPieces, CutsFallAtRecordsThatBeginALine) {
  const std::string plain = "1;a\n2;b\r\n3;c\n4;d";
  for (std::size_t pieces = 1; pieces <= 6; ++pieces) {
    const auto cuts = RecordBoundaries(plain, ';', pieces);
    ASSERT_EQ(cuts.front(), 0u);
    ASSERT_EQ(cuts.back(), plain.size());
    for (std::size_t k = 1; k + 1 < cuts.size(); ++k) {
      EXPECT_EQ(plain[cuts[k] - 1], '\n') << pieces;
      EXPECT_GT(cuts[k], cuts[k - 1]);
    }
  }
  // A line break inside quotes is no place to cut: the only line starts of records
  // here are offsets 0 and 10.
  const std::string quoted = "\"a\nb\nc\";1\n\"d\";2\n";
  for (std::size_t pieces = 2; pieces <= 8; ++pieces) {
    for (const std::size_t cut : RecordBoundaries(quoted, ';', pieces)) {
      EXPECT_TRUE(cut == 0 || cut == 10 || cut == quoted.size()) << pieces << ": " << cut;
    }
  }
}

TEST(TextPieces, TypesAndValuesDoNotDependOnTheCuts) {
  std::string csv = "trat;bloco;y;nivel;vazia\n";
  for (int r = 1; r <= 40; ++r) {
    csv += "T" + std::to_string(r % 4) + ";" + std::to_string(r % 3) + ";" + std::to_string(r) +
           ",5;" + std::to_string(r) + ";" + (r % 5 == 0 ? "NA" : "") + "\n";
  }
  // A word in the last record makes "nivel" text in every piece that read it as
  // numbers; "vazia" holds no number at all, so it is text too.
  csv += "T9;1;-;x;.\n";
  const TextImport r = ReadEveryWay(csv);
  const Table& t = r.table;
  ASSERT_EQ(t.RecordCount(), 41u);
  EXPECT_TRUE(t.IsText(0));
  EXPECT_TRUE(t.IsNumeric(1));
  EXPECT_TRUE(t.IsNumeric(2));
  EXPECT_TRUE(t.IsText(3));
  EXPECT_TRUE(t.IsText(4));
  EXPECT_EQ(t.Number(2, 0), 1.5);
  EXPECT_EQ(t.Number(2, 39), 40.5);
  EXPECT_TRUE(t.IsNull(2, 40));
  EXPECT_EQ(t.Text(3, 0), "1") << "numbers of a text column are kept as written";
  EXPECT_EQ(t.Text(3, 39), "40");
  EXPECT_EQ(t.Text(3, 40), "x");
  EXPECT_EQ(t.Text(4, 4), "NA");
  EXPECT_EQ(t.Text(4, 0), "");
  EXPECT_FALSE(t.IsNull(4, 0)) << "a field that is there is a text, even empty";
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0], "1 valor ausente (NA, N/A, ., -, NaN) da coluna y ficou em branco");
}

TEST(TextPieces, MissingTokensAndExtraValuesAreCountedOverAllPieces) {
  // Lines: 1 header, 2-3 a quoted text over two lines, 4..; the extra values are on
  // lines 5 and 9.
  const std::string csv =
      "nome;peso\n"
      "\"duas\nlinhas\";1\n"
      "b;NA\n"
      "c;2;extra\n"
      "d;N/A\n"
      "e;Inf\n"
      "f;-INF\n"
      "g;3;;mais\n"
      "h;.\n";
  const TextImport r = ReadEveryWay(csv);
  const Table& t = r.table;
  ASSERT_EQ(t.RecordCount(), 8u);
  EXPECT_EQ(t.Text(0, 0), "duas\nlinhas");
  EXPECT_TRUE(t.IsNumeric(1));
  EXPECT_EQ(t.Number(1, 6), 3.0);
  const std::vector<std::string> expected = {
      "3 valores ausentes (NA, N/A, ., -, NaN) da coluna peso ficaram em branco",
      "2 valores infinitos da coluna peso ficaram em branco",
      "2 valores além da última coluna do cabeçalho foram descartados (o primeiro na linha 5)"};
  EXPECT_EQ(r.warnings, expected);
}

TEST(TextPieces, QuotesLineEndsMarkAndLastLine) {
  // Each file holds the same four records: x = 1..4, s = the texts below.
  const std::string texts[] = {"um", "dois\r\ntrês", "quatro;cinco", "seis"};
  const auto build = [&](const std::string& bom, const std::string& eol, bool lastBreak) {
    std::string csv = bom + "x;s" + eol;
    for (int i = 0; i < 4; ++i) {
      csv += std::to_string(i + 1) + ";\"" + texts[i] + "\"";
      if (i < 3 || lastBreak) csv += eol;
    }
    return csv;
  };
  for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
      for (const bool lastBreak : {true, false}) {
        const std::string csv = build(bom, eol, lastBreak);
        const Table t = ReadEveryWay(csv).table;
        ASSERT_EQ(t.ColumnCount(), 2u) << csv;
        EXPECT_EQ(t.Name(0), "x");
        ASSERT_EQ(t.RecordCount(), 4u) << csv;
        for (std::size_t i = 0; i < 4; ++i) {
          EXPECT_EQ(t.Number(0, i), static_cast<double>(i + 1)) << csv;
          EXPECT_EQ(t.Text(1, i), texts[i]) << csv;
        }
      }
    }
  }
}

TEST(TextPieces, AQuoteNeverClosedAndBlankLinesAcrossCuts) {
  // The quote of line 3 never closes: that line is a record of its own, as if it held
  // no quote, and the records after it are read as usual.
  const std::string csv = "a;b\n1;x\n2;\"aberta\n\n3;y\n\n;\n4;z\n";
  const Table t = ReadEveryWay(csv).table;
  ASSERT_EQ(t.RecordCount(), 4u);
  EXPECT_EQ(t.Text(1, 1), "aberta");
  EXPECT_EQ(t.Number(0, 3), 4.0);
  EXPECT_EQ(t.Text(1, 3), "z");
}

TEST(TextPieces, ATooLongTextNamesItsLineWhateverThePieces) {
  std::string csv = "n;s\n1;a\n\"x\ny\";b\n2;c\n3;";
  csv += std::string(Table::kMaxTextBytes + 1, 'z');
  csv += "\n4;d\n";
  for (std::size_t pieces : {1, 2, 3, 5}) {
    try {
      ImportDelimitedText(csv, {}, InPieces(2, pieces));
      ADD_FAILURE() << pieces;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "o texto da coluna \"s\" na linha 6 passa de 16 MB") << pieces;
    }
  }
}

}  // namespace
}  // namespace ondrel
