#include "table/spreadsheet_excel.h"

#include "core/utf8.h"
#include "table/number_text.h"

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

void ExcelSheetBuilder::Columns(const std::vector<ExcelCell>& row1,
                                const std::vector<ExcelCell>& row2) {
  if (row1.size() > limits_.maxColumns)
    throw SpreadsheetError("a planilha tem colunas demais (mais de " +
                           std::to_string(limits_.maxColumns) + ")");
  for (std::size_t c = 0; c < row1.size(); ++c) {
    std::string name = utf8::Trim(CellText(row1[c], locale_));
    if (name.empty()) name = "Campo" + std::to_string(c + 1);
    const ExcelCell::Kind k = c < row2.size() ? row2[c].kind : ExcelCell::Kind::Empty;
    // Excel has no NaN or infinity: they are exported as their text.
    const bool nonFinite =
        k == ExcelCell::Kind::Text && NonFiniteNumberText(row2[c].text).has_value();
    if (k == ExcelCell::Kind::Number || k == ExcelCell::Kind::Boolean || nonFinite) {
      table_.AddNumericColumn(std::move(name));
    } else if (k == ExcelCell::Kind::Date) {
      table_.AddOtherColumn(std::move(name));
    } else {
      table_.AddTextColumn(std::move(name), kExcelTextLength);
    }
  }
}

void ExcelSheetBuilder::Record(const std::vector<ExcelCell>& row) {
  if (table_.RecordCount() >= limits_.maxRecords)
    throw SpreadsheetError("a planilha tem linhas demais (mais de " +
                           std::to_string(limits_.maxRecords) + ")");
  const std::size_t r = table_.AppendRecord();
  const std::size_t n = std::min(row.size(), table_.ColumnCount());
  for (std::size_t c = 0; c < n; ++c) {
    const ExcelCell& cell = row[c];
    if (cell.IsEmpty()) continue;
    switch (table_.Kind(c)) {
      case ColumnKind::Numeric: {
        if (cell.kind == ExcelCell::Kind::Number || cell.kind == ExcelCell::Kind::Boolean) {
          table_.SetNumber(c, r, cell.number);
        } else if (cell.kind == ExcelCell::Kind::Text) {
          // Typed numbers: both "," and "." stand for the decimal separator.
          std::string t = utf8::Trim(cell.text);
          for (char& ch : t) {
            if (ch == ',') ch = '.';
          }
          if (const auto v = ParseInvariantNumber(t)) {
            table_.SetNumber(c, r, *v);
          } else if (const auto nf = NonFiniteNumberText(t)) {
            table_.SetNumber(c, r, *nf);
          }
        }
        break;
      }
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
        // One shared string may stand in a million cells: the texts are counted as
        // they are copied, and a text too long for a cell is refused, never cut.
        const std::string text = CellText(cell, locale_);
        if (text.size() > Table::kMaxTextBytes)
          throw SpreadsheetError(CellTextTooLongMessage(r + 1, table_.Name(c)));
        textBytes_ += text.size();
        if (textBytes_ > limits_.maxTextBytes) throw SpreadsheetError(TooMuchTextMessage(limits_));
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
  WidenTextColumnsToFit(table_);
  result.table = std::move(table_);
  return result;
}

}  // namespace ondrel
