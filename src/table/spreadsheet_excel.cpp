/*
 * Builds a typed table from workbook rows in one pass, settling each column's type as the cells
 * arrive. The calls go in order: Columns once, Record for each later row, then Finish, which moves
 * the table out. A column starts numeric unless its second row is a date, and cells that are not
 * plain numbers are also set aside in candidates_. The first real word sends the column through
 * MakeText, which rebuilds it as text from its numbers and the cells set aside. textBytes_ adds up
 * text over the whole table, so its limit is not per column.
 */
#include "table/spreadsheet_excel.h"

#include <optional>

#include "core/number_text.h"
#include "core/utf8.h"

namespace ondrel {

ExcelSheetBuilder::ExcelSheetBuilder(const SheetLocale& locale, const SheetLimits& limits)
    : locale_(locale), limits_(limits) {}

std::string ExcelSheetBuilder::CellText(const ExcelCell& cell, const SheetLocale& locale) {
  switch (cell.kind) {
    case ExcelCell::Kind::Empty:
      return {};
    case ExcelCell::Kind::Number:
      return NumberText(cell.number, locale.decimalSeparator);
    case ExcelCell::Kind::Boolean:
      return cell.number != 0 ? "VERDADEIRO" : "FALSO";
    case ExcelCell::Kind::Date:
      return DateTimeValueText(cell.number, locale);
    case ExcelCell::Kind::Text:
    case ExcelCell::Kind::Error:
      return cell.text;
  }
  return {};
}

// Adds no record: row2 only picks out the date columns, so its cells become data only when the
// same row is also passed to Record.
void ExcelSheetBuilder::Columns(const std::vector<ExcelCell>& row1,
                                const std::vector<ExcelCell>& row2) {
  if (row1.size() > limits_.maxColumns)
    throw SpreadsheetError("a planilha tem colunas demais (mais de " +
                           std::to_string(limits_.maxColumns) + ")");
  for (std::size_t c = 0; c < row1.size(); ++c) {
    std::string name = utf8::Trim(CellText(row1[c], locale_));
    // Counted from 1, so an empty third header gives "Campo3". A header of blanks alone is empty
    // too, having been trimmed.
    if (name.empty()) name = "Campo" + std::to_string(c + 1);
    const ExcelCell::Kind k = c < row2.size() ? row2[c].kind : ExcelCell::Kind::Empty;
    // Every column but the dates starts numeric; the first cell that is no number
    // and no missing value makes it text (MakeText).
    if (k == ExcelCell::Kind::Date) {
      table_.AddOtherColumn(std::move(name));
    } else {
      table_.AddNumericColumn(std::move(name));
    }
  }
  // One entry per table column at the same index. MakeText keeps the two aligned.
  candidates_.assign(table_.ColumnCount(), Candidate{});
}

// Only checks and counts; the caller stores the text afterwards. The record must already be
// appended, because an error names the last one, counted from 1.
void ExcelSheetBuilder::KeepText(std::size_t c, const std::string& text) {
  // One shared string may stand in a million cells: the texts are counted as they
  // are copied, and a text too long for a cell is refused, never cut.
  const std::size_t r = table_.RecordCount() - 1;
  if (text.size() > Table::kMaxTextBytes)
    throw SpreadsheetError(CellTextTooLongMessage(r + 1, table_.Name(c)));
  textBytes_ += text.size();
  if (textBytes_ > limits_.maxTextBytes) throw SpreadsheetError(TooMuchTextMessage(limits_));
}

void ExcelSheetBuilder::MakeText(std::size_t c) {
  Candidate& k = candidates_[c];
  const std::size_t records = table_.RecordCount();
  std::vector<std::optional<std::string>> texts(records);
  for (std::size_t r = 0; r < records; ++r) {
    if (!table_.IsNull(c, r)) texts[r] = NumberText(table_.Number(c, r), locale_.decimalSeparator);
  }
  // Kept cells go over the numbers. With a decimal comma, a cell typed "1,50" was stored as 1.5
  // and would come back as "1,5"; its kept cell restores "1,50". A boolean likewise returns as
  // VERDADEIRO, not "1".
  for (const auto& [r, cell] : k.kept) texts[r] = CellText(cell, locale_);
  const std::string name = table_.Name(c);
  table_.RemoveColumn(c);
  const std::size_t t = table_.AddTextColumn(name, kExcelTextLength);
  for (std::size_t r = 0; r < records; ++r) {
    // Cells that had neither a number nor a kept cell stay null.
    if (!texts[r]) continue;
    if (texts[r]->size() > Table::kMaxTextBytes)
      throw SpreadsheetError(CellTextTooLongMessage(r + 1, name));
    textBytes_ += texts[r]->size();
    table_.SetText(t, r, *texts[r]);
  }
  if (textBytes_ > limits_.maxTextBytes) throw SpreadsheetError(TooMuchTextMessage(limits_));
  // Back to the old position, so that the rest of the row being read and candidates_ still meet
  // the right columns.
  table_.MoveColumn(t, c);
  k = Candidate{};
}

void ExcelSheetBuilder::Record(const std::vector<ExcelCell>& row) {
  // Tested before appending: exactly maxRecords records are accepted and the next one is refused.
  if (table_.RecordCount() >= limits_.maxRecords)
    throw SpreadsheetError("a planilha tem linhas demais (mais de " +
                           std::to_string(limits_.maxRecords) + ")");
  const std::size_t r = table_.AppendRecord();
  // Cells beyond the last named column are ignored, and a short row sets nothing in the remaining
  // columns.
  const std::size_t n = std::min(row.size(), table_.ColumnCount());
  for (std::size_t c = 0; c < n; ++c) {
    const ExcelCell& cell = row[c];
    if (cell.IsEmpty()) continue;
    if (table_.Kind(c) == ColumnKind::Numeric) {
      Candidate& k = candidates_[c];
      // A date-styled cell among numbers is the number it holds.
      if (cell.kind == ExcelCell::Kind::Number || cell.kind == ExcelCell::Kind::Date) {
        table_.SetNumber(c, r, cell.number);
        k.hasNumber = true;
        continue;
      }
      if (cell.kind == ExcelCell::Kind::Boolean) {
        // Counts as 1 or 0 while the column is numeric; the kept copy holds the word in case it
        // turns to text.
        table_.SetNumber(c, r, cell.number);
        k.hasNumber = true;
        k.kept.emplace_back(r, cell);
        continue;
      }
      if (cell.kind == ExcelCell::Kind::Error) {
        k.kept.emplace_back(r, cell);  // a missing value
        continue;
      }
      if (cell.kind == ExcelCell::Kind::Text) {
        // Typed numbers: both "," and "." stand for the decimal separator.
        const std::string trimmed = utf8::Trim(cell.text);
        std::string t = trimmed;
        for (char& ch : t) {
          if (ch == ',') ch = '.';
        }
        if (const auto v = ParseInvariantNumber(t)) {
          table_.SetNumber(c, r, *v);
          k.hasNumber = true;
          k.kept.emplace_back(r, cell);
          continue;
        }
        if (MissingOrOther(trimmed) != CellTextKind::Other) {
          k.kept.emplace_back(r, cell);
          continue;
        }
      }
      // A word among the numbers: the column is text.
      MakeText(c);
    }
    switch (table_.Kind(c)) {
      case ColumnKind::Numeric:
        break;
      // A date column never turns into text: a cell that gives no date in range is left without a
      // value, and Finish adds no warning for it.
      case ColumnKind::Other: {
        double days = 0;
        if ((cell.kind == ExcelCell::Kind::Date || cell.kind == ExcelCell::Kind::Number) &&
            IsDateInRange(cell.number)) {
          table_.SetNumber(c, r, cell.number);
        } else if (cell.kind == ExcelCell::Kind::Text && ParseDateTimeText(cell.text, days)) {
          table_.SetNumber(c, r, days);
        }
        break;
      }
      case ColumnKind::Text: {
        const std::string text = CellText(cell, locale_);
        KeepText(c, text);
        table_.SetText(c, r, text);
        break;
      }
    }
  }
}

SheetImport ExcelSheetBuilder::Finish() {
  SheetImport result;
  result.imported = true;
  result.message = ExcelImportedMessage(table_.RecordCount());
  std::vector<std::string> warnings;
  for (std::size_t c = 0; c < table_.ColumnCount(); ++c) {
    if (table_.Kind(c) != ColumnKind::Numeric) continue;
    // A column with no number at all is a column of texts (or of nothing).
    if (!candidates_[c].hasNumber) {
      // The rebuilt column returns to index c and the column count is unchanged, so the loop can
      // go on.
      MakeText(c);
      continue;
    }
    std::size_t missing = 0;
    std::size_t infinite = 0;
    for (const auto& [r, cell] : candidates_[c].kept) {
      // Booleans and typed numbers were kept too but have a value, so they are no loss. Kept cells
      // TRUE, "NA", "#N/D" and "INF" count as two missing and one infinite.
      if (!table_.IsNull(c, r)) continue;
      if (cell.kind == ExcelCell::Kind::Text &&
          MissingOrOther(utf8::Trim(cell.text)) == CellTextKind::NonFinite) {
        ++infinite;
      } else {
        ++missing;
      }
    }
    if (missing > 0) warnings.push_back(MissingTextsMessage(missing, table_.Name(c)));
    if (infinite > 0) warnings.push_back(InfinitiesMessage(infinite, table_.Name(c)));
  }
  for (const std::string& w : warnings) result.message += "\r\n" + w;
  WidenTextColumnsToFit(table_);
  result.table = std::move(table_);
  return result;
}

}  // namespace ondrel
