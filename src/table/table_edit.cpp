/*
 * Turns cells into text and text back into numbers, and builds converted tables or columns on top
 * of that. CellText is the common route from a cell to its text, and ParseWithComma the way back.
 * Conversions are built as separate tables through Table's public methods; only ChangeColumnKind
 * modifies the table it is given. A cell that does not parse as a number becomes null in a numeric
 * result.
 */
#include "table/table_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/number_format.h"
#include "core/number_text.h"
#include "core/utf8.h"

namespace ondrel {
namespace {

// Works on its own copy of the text. Every comma is replaced, so "1,5" is parsed as "1.5" and
// "1.234,5" is passed on as "1.234.5".
std::optional<double> ParseWithComma(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return ParseInvariantNumber(text);
}

// Sets column c of `t` as a text column holding `texts`, widening its length so
// that no value is cut.
int WidthFor(const std::vector<std::optional<std::string>>& texts) {
  std::size_t longest = 0;
  for (const auto& s : texts) {
    // UTF-8 text has at least as many bytes as characters, so a string within the minimum in bytes
    // needs no character count.
    if (s && s->size() > static_cast<std::size_t>(kConvertedTextLength)) {
      longest = std::max(longest, utf8::Length(*s));
    }
  }
  return static_cast<int>(std::max<std::size_t>(kConvertedTextLength, longest));
}

}  // namespace

// Example: 45292.75 gives z = 739191, era 5, day 8706 of the era, year 23 and day 306 counted from
// March, hence "01/01/2024 18:00:00". Non-finite or very large values are written as plain
// numbers, which also keeps the integer conversions in range.
std::string DateTimeText(double days) {
  if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return GeneralNumberText(days);
  // Days since 1899-12-30 to a civil date (H. Hinnant's days_from_civil inverse).
  const double whole = std::floor(days);
  // Flooring keeps the time non-negative before the epoch: -0.25 is 18:00:00 on the previous day.
  // Rounding can reach 86400, as for 0.999999, so the code below carries into the next day.
  long long seconds = std::llround((days - whole) * 86400.0);
  long long z = static_cast<long long>(whole) - 25569 + 719468;  // 25569: 1970-01-01
  if (seconds >= 86400) {
    seconds -= 86400;
    ++z;
  }
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2);
  char b[128];
  std::snprintf(b, sizeof b, "%02lld/%02lld/%04lld %02lld:%02lld:%02lld", d, m, y, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return b;
}

// The separator affects Numeric columns only. A null cell and an empty text both give an empty
// string.
std::string CellText(const Table& t, std::size_t c, std::size_t r, char decimalSeparator) {
  if (t.IsNull(c, r)) return {};
  switch (t.Kind(c)) {
    case ColumnKind::Numeric:
      return GeneralNumberText(t.Number(c, r), decimalSeparator);
    case ColumnKind::Text:
      return std::string(t.Text(c, r));
    case ColumnKind::Other:
      return DateTimeText(t.Number(c, r));
  }
  return {};
}

Table ConvertedCopy(const Table& t, std::optional<std::size_t> current, char decimalSeparator) {
  Table out;
  const std::size_t n = t.RecordCount();
  std::vector<bool> numeric(t.ColumnCount());
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    // The current record alone decides each column's kind. Without a valid current record, every
    // column becomes text.
    numeric[c] = current && *current < n &&
                 ParseWithComma(utf8::Trim(CellText(t, c, *current, decimalSeparator)));
  }
  std::vector<std::vector<std::optional<std::string>>> texts(t.ColumnCount());
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    if (numeric[c]) {
      out.AddNumericColumn(t.Name(c));
    } else {
      // Texts are kept for the second pass, since the column's width must be known before it is
      // added.
      texts[c].resize(n);
      for (std::size_t r = 0; r < n; ++r) {
        if (!t.IsNull(c, r)) texts[c][r] = CellText(t, c, r, decimalSeparator);
      }
      out.AddTextColumn(t.Name(c), WidthFor(texts[c]));
    }
  }
  // Columns are added while the table has no records, then all grow at once with null cells, so
  // the loop below writes only those with a value.
  out.ResizeRecords(n);
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    for (std::size_t r = 0; r < n; ++r) {
      if (t.IsNull(c, r)) continue;
      if (!numeric[c]) {
        out.SetText(c, r, *texts[c][r]);
      } else if (t.IsNumeric(c)) {
        // A numeric source is copied as a double, with no detour through text.
        out.SetNumber(c, r, t.Number(c, r));
      } else if (const auto v = ParseWithComma(utf8::Trim(CellText(t, c, r, decimalSeparator)))) {
        out.SetNumber(c, r, *v);
      }
    }
  }
  return out;
}

// Numeric becomes text; Text and Other become numeric. The result is one column of the same record
// count, ready for InsertColumn.
Table ConvertedColumn(const Table& t, std::size_t c, char decimalSeparator) {
  const std::size_t n = t.RecordCount();
  const std::string& name = t.Name(c);
  Table out;
  if (t.IsNumeric(c)) {
    std::vector<std::optional<std::string>> texts(n);
    for (std::size_t r = 0; r < n; ++r) {
      if (!t.IsNull(c, r)) texts[r] = GeneralNumberText(t.Number(c, r), decimalSeparator);
    }
    std::string pool;
    std::vector<std::uint32_t> lengths(n, 0);
    std::vector<std::uint8_t> nulls(n, 1);
    for (std::size_t r = 0; r < n; ++r) {
      if (!texts[r]) continue;
      pool += *texts[r];
      lengths[r] = static_cast<std::uint32_t>(texts[r]->size());
      nulls[r] = 0;
    }
    out.AddTextColumn(name, WidthFor(texts), std::move(pool), lengths, std::move(nulls));
  } else {
    std::vector<double> values(n, 0.0);
    std::vector<std::uint8_t> nulls(n, 1);
    for (std::size_t r = 0; r < n; ++r) {
      if (t.IsNull(c, r)) continue;
      if (const auto v = ParseWithComma(CellText(t, c, r, decimalSeparator))) {
        values[r] = *v;
        nulls[r] = 0;
      }
    }
    out.AddNumericColumn(name, std::move(values), std::move(nulls));
  }
  return out;
}

ColumnKind ChangeColumnKind(Table& t, std::size_t c, char decimalSeparator) {
  // Converted before the removal, because it reads the column and a failure here leaves the table
  // as it was.
  Table converted = ConvertedColumn(t, c, decimalSeparator);
  t.RemoveColumn(c);
  t.InsertColumn(c, std::move(converted));
  return t.Kind(c);
}

NonNumericCells FindNonNumericCells(const Table& t, std::size_t c, std::size_t limit) {
  NonNumericCells found;
  if (t.IsNumeric(c)) return found;
  for (std::size_t r = 0; r < t.RecordCount(); ++r) {
    if (t.IsNull(c, r)) continue;
    const std::string text = CellText(t, c, r, '.');
    // Blank texts are not reported. The rest is parsed as ConvertedColumn does, so the cells
    // counted are non-blank ones it would turn into nulls.
    if (utf8::Trim(text).empty() || ParseWithComma(text)) continue;
    ++found.count;
    // Counting continues past the limit; only the stored examples stop.
    if (found.first.size() < limit) found.first.push_back({r, text});
  }
  return found;
}

std::string StructureListing(const Table& t) {
  std::string s = "Estrutura atual da tabela:\r\n" + std::string(28, '-') + "\r\n";
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    // Positions are shown from 1, and an Other column is listed as text.
    s += std::to_string(c + 1) + ". " + t.Name(c) + " : " +
         (t.IsNumeric(c) ? "Numérico (Float)" : "Texto (String)") + "\r\n";
  }
  return s;
}

bool IsAllowedNewColumnName(const std::string& name) {
  return name.find_first_of("*()") == std::string::npos;
}

}  // namespace ondrel
