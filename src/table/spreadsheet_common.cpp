/*
 * Holds the rules that spreadsheet reading and writing share: picking and naming sheets, size
 * limits, telling numbers from missing values and words, and the text forms of numbers and dates.
 * Dates travel as a double counting days from 1899-12-30, with the time of day in the fraction;
 * DaysFromDateTime builds that value, Split takes it apart for the text functions, and two
 * converters map it to and from Excel serials. Sheet choice and size checks throw
 * SpreadsheetError, while the parsers and converters report failure through their result. Messages
 * meant for the user are in Portuguese.
 */
#include "table/spreadsheet_common.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "core/number_text.h"
#include "core/utf8.h"

namespace ondrel {

std::string LowerExtension(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  // A dot before the last slash belongs to a folder, so "a.b/file" has no extension; "a/B.XLSX"
  // gives ".xlsx", dot included.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

std::string WorkbookSheetName(const std::string& wanted, const std::vector<std::string>& taken) {
  constexpr std::size_t kLongest = 31;
  std::string base;
  for (const char c : wanted) {
    // Characters a sheet name may not hold become spaces before the trim, so "[a]" ends up as "a"
    // and a name made only of them falls back to the default below.
    base += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : ' ';
  }
  base = utf8::Trim(base);
  if (base.empty()) base = "Tabela";
  // Cut by characters, never inside one.
  const auto cut = [](const std::string& text, std::size_t chars) {
    return utf8::Left(text, chars);
  };
  std::string name = cut(base, kLongest);
  for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    // The suffix counts towards the limit: " (2)" takes 4 of the 31 characters and leaves 27 for
    // the base. The cut starts from `base` each time, so suffixes do not pile up.
    name = cut(base, kLongest - suffix.size()) + suffix;
  }
  return name;
}

std::string ExcelImportedMessage(std::size_t records) {
  return "Importação de Excel concluída: " + std::to_string(records) + " registros.";
}

std::size_t ChosenSheetIndex(const std::vector<std::string>& names, const SheetChoice& choice) {
  if (names.empty()) throw SpreadsheetError("a pasta de trabalho não contém nenhuma planilha");
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
  // An explicit index wins over typed text. It counts from 0, while the message shows it counted
  // from 1.
  if (choice.index) {
    if (*choice.index < names.size()) return *choice.index;
    throw SpreadsheetError("a pasta de trabalho tem " + std::to_string(names.size()) +
                           " planilha(s) (" + list + "); não há a de número " +
                           std::to_string(*choice.index + 1));
  }
  if (choice.asTyped.empty()) return 0;
  // A name first: a sheet called "2019" is that sheet, not the 2019th.
  const auto named = std::find(names.begin(), names.end(), choice.asTyped);
  if (named != names.end()) return static_cast<std::size_t>(named - names.begin());
  if (const std::optional<long long> position = ParseWholeNumber(choice.asTyped)) {
    // Typed positions count from 1. The lower bound is tested first because 0 would pass the size
    // test and then give an index of -1.
    if (*position >= 1 && static_cast<unsigned long long>(*position) <= names.size())
      return static_cast<std::size_t>(*position - 1);
    throw SpreadsheetError("a pasta de trabalho tem " + std::to_string(names.size()) +
                           " planilha(s) (" + list + "); não há a de número " + choice.asTyped);
  }
  throw SpreadsheetError("não há planilha chamada \"" + choice.asTyped +
                         "\"; as planilhas são: " + list);
}

std::string GroupedCount(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot goes in wherever a multiple of three digits is left: 1234567 has 6 left after the
    // first digit and 3 after the fourth, giving 1.234.567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

// Each limit is itself allowed; only going past it throws. Columns are tested first, so a table
// too large both ways is reported for its columns.
void CheckSheetSize(std::uint64_t records, std::uint64_t columns, const SheetLimits& limits) {
  const std::string size =
      GroupedCount(records) + " registros por " + GroupedCount(columns) + " colunas";
  if (columns > limits.maxColumns)
    throw SpreadsheetError("a tabela é grande demais (" + size + "; o limite é de " +
                           GroupedCount(limits.maxColumns) + " colunas)");
  if (records > limits.maxRecords)
    throw SpreadsheetError("a tabela é grande demais (" + size + "; o limite é de " +
                           GroupedCount(limits.maxRecords) + " registros)");
  std::uint64_t cells = 0;
  // A product too large for 64 bits counts as over the limit instead of wrapping to a small number
  // that would pass.
  if (__builtin_mul_overflow(records, columns, &cells) || cells > limits.maxCells)
    throw SpreadsheetError("a tabela é grande demais (" + size + "; o limite é de " +
                           GroupedCount(limits.maxCells) + " células)");
}

std::string TooMuchTextMessage(const SheetLimits& limits) {
  // Shifting by 20 turns bytes into units of 1048576, rounded down.
  return "a tabela é grande demais (os textos das células passam de " +
         GroupedCount(limits.maxTextBytes >> 20) + " MB)";
}

std::string CellTextTooLongMessage(std::uint64_t record, const std::string& column) {
  return "o texto da coluna \"" + column + "\" no registro " + std::to_string(record) +
         " passa de 16 MB, mais do que uma célula comporta";
}

// Takes a comma or a point as the decimal separator; `value` is written only on success.
bool ParsesAsNumber(std::string_view text, double& value) {
  std::string t = utf8::Trim(text);
  for (char& c : t) {
    if (c == ',') c = '.';
  }
  const std::optional<double> v = ParseInvariantNumber(t);
  if (!v) return false;
  value = *v;
  return true;
}

// Accepts the very spellings NumberText writes for such values, case included: "nan" or "inf"
// gives nullopt here, though MissingOrOther recognises both.
std::optional<double> NonFiniteNumberText(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "INF") return std::numeric_limits<double>::infinity();
  if (text == "-INF") return -std::numeric_limits<double>::infinity();
  return std::nullopt;
}

namespace {

// Only `a` is folded, and only its ASCII letters, so `b` must be passed in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

// Expects text already trimmed. The missing tokens are compared before a sign is dropped, so "-"
// is missing and "-inf" is infinite, but "+nan" counts as other text.
CellTextKind MissingOrOther(std::string_view t) {
  if (t.empty() || t == "." || t == "-") return CellTextKind::Missing;
  for (const std::string_view token : {"na", "n/a", "nan"}) {
    if (EqualsNoCase(t, token)) return CellTextKind::Missing;
  }
  if (t.front() == '+' || t.front() == '-') t.remove_prefix(1);
  if (EqualsNoCase(t, "inf") || EqualsNoCase(t, "infinity")) return CellTextKind::NonFinite;
  return CellTextKind::Other;
}

std::string TextColumnReason(const Table& t, std::size_t c) {
  if (c >= t.ColumnCount() || !t.IsText(c)) return {};
  // Only a column of numbers with words among them needs the word pointed out.
  std::optional<std::size_t> firstWord;
  bool hasNumber = false;
  // The scan stops as soon as both a number and a word have been seen, in whichever order; missing
  // and infinite texts count as neither.
  for (std::size_t r = 0; r < t.RecordCount() && !(hasNumber && firstWord); ++r) {
    if (t.IsNull(c, r)) continue;
    const std::string text = utf8::Trim(t.Text(c, r));
    double v = 0;
    if (ParsesAsNumber(text, v)) {
      hasNumber = true;
    } else if (!firstWord && MissingOrOther(text) == CellTextKind::Other) {
      firstWord = r;
    }
  }
  // A column with no numbers at all is plainly text and needs no explanation.
  if (!hasNumber || !firstWord) return {};
  return "A coluna " + t.Name(c) + " é de texto: o registro " + std::to_string(*firstWord + 1) +
         " tem \"" + utf8::Left(utf8::Trim(t.Text(c, *firstWord)), 40) +
         "\", que não é número nem valor ausente (NA, N/A, ., -, NaN).";
}

std::string MissingTextsMessage(std::size_t count, const std::string& column) {
  return count == 1
             ? "1 valor ausente (NA, N/A, ., -, NaN) da coluna " + column + " ficou em branco"
             : std::to_string(count) + " valores ausentes (NA, N/A, ., -, NaN) da coluna " +
                   column + " ficaram em branco";
}

std::string InfinitiesMessage(std::size_t count, const std::string& column) {
  return count == 1 ? "1 valor infinito da coluna " + column + " ficou em branco"
                    : std::to_string(count) + " valores infinitos da coluna " + column +
                          " ficaram em branco";
}

// Lengths only grow: a column whose longest text is shorter than its declared length is left
// alone.
void WidenTextColumnsToFit(Table& table) {
  for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
    if (!table.IsText(c)) continue;
    std::size_t longest = 0;
    for (std::size_t r = 0; r < table.RecordCount(); ++r) {
      const std::string_view t = table.Text(c, r);
      // Characters never outnumber bytes: only long texts need counting.
      if (t.size() > longest) longest = std::max(longest, utf8::Length(t));
    }
    if (longest > static_cast<std::size_t>(table.TextLength(c)))
      table.SetTextLength(c, static_cast<int>(longest));
  }
}

// Writes the shortest digits that read back as the same double, in plain notation from 1e-5 up to
// but not including 1e15, and with an exponent outside that range.
std::string NumberText(double v, char sep) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Zero is handled apart because its magnitude lies below the plain range and would come out as
  // "0E0"; the sign of a negative zero is kept.
  if (v == 0.0) return std::signbit(v) ? "-0" : "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  // sci is "-d.ddde+XX": collect the significant digits and the exponent.
  std::string digits;
  std::size_t i = 0;
  const bool negative = sci[0] == '-';
  if (negative) ++i;
  for (; i < sci.size() && sci[i] != 'e'; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  const int exp10 = static_cast<int>(ParseWholeNumber(sci.substr(i + 1)).value_or(0));
  std::string out = negative ? "-" : "";
  const double mag = std::abs(v);
  if (mag >= 1e-5 && mag < 1e15) {
    const int pointAt = exp10 + 1;  // digits before the decimal separator
    // 0.00012 has digits "12" and exponent -4, so pointAt is -3: a zero, the separator, three more
    // zeros, then the digits.
    if (pointAt <= 0) {
      out += '0';
      out += sep;
      out.append(static_cast<std::size_t>(-pointAt), '0');
      out += digits;
    } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
      out += digits;
      out.append(static_cast<std::size_t>(pointAt) - digits.size(), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(pointAt));
      out += sep;
      out += digits.substr(static_cast<std::size_t>(pointAt));
    }
  } else {
    // One digit goes before the separator, and the separator is left out when there is no other
    // digit: 1.5e-7 gives "1,5E-7" with a comma, 1e20 gives "1E20".
    out += digits[0];
    if (digits.size() > 1) {
      out += sep;
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exp10);
  }
  return out;
}

// Both kinds of quote are escaped, so the result fits in attribute values as well as in element
// text. Bytes of multibyte UTF-8 characters pass through unchanged.
std::string XmlEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters other than tab and line ends cannot appear in an XML
        // document at all, escaped or not; written bare they make the file unreadable.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out += c;
    }
  }
  return out;
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the very end. For 1970-01-01 this gives year 1969, era 4, yoe 369, doy 306 and
  // doe 135080; 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  // Integer division rounds towards zero, so negative years are shifted first to land in the era
  // below.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The exact inverse of DaysFromCivil, with the same March-based year: day 0 gives doe 135080, yoe
// 369, doy 306 and mp 10, which is 1 January, and the last line moves 1969 on to 1970.
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The divisions take out the leap days gathered so far in the 400-year era, so that dividing by
  // 365 gives the right year on its last day too.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

constexpr long long kEpochOffset = 25569;  // 1970-01-01 in days since 1899-12-30

struct Parts {
  long long year;
  unsigned month, day;
  long long hour, minute, second;
};

std::optional<Parts> Split(double days) {
  // Out-of-range values (NaN, 1e308) would overflow the integer conversion below.
  if (!IsDateInRange(days)) return std::nullopt;
  // The platform keeps the date in the integer part and the time of day in the
  // magnitude of the fraction, also before 1899-12-30; times round to the millisecond
  // so that 0.5 stored as 0.49999999 still reads 12:00:00.
  double whole = std::trunc(days);
  // For 2.75 the whole part is 1900-01-01 and the fraction 64800000 ms, or 18:00:00; -1.25 is
  // 1899-12-29 at 06:00:00, since the fraction counts forward in the day even when the value is
  // negative.
  long long ms = std::llround(std::abs(days - whole) * 86400000.0);
  if (ms >= 86400000) {
    ms -= 86400000;
    whole += days < 0 ? -1 : 1;
  }
  Parts p{};
  CivilFromDays(static_cast<long long>(whole) - kEpochOffset, p.year, p.month, p.day);
  // What is left of a second after the rounding is dropped, not rounded up.
  const long long secs = ms / 1000;
  p.hour = secs / 3600;
  p.minute = secs / 60 % 60;
  p.second = secs % 60;
  return p;
}

std::string TwoDigits(long long v) {
  char b[24];
  std::snprintf(b, sizeof b, "%02lld", v);
  return b;
}

std::string FourDigits(long long v) {
  char b[24];
  std::snprintf(b, sizeof b, "%04lld", v);
  return b;
}

}  // namespace

bool IsDateInRange(double days) {
  // 0001-01-01 is day -693593 and 9999-12-31 day 2958465; the fraction holds the time.
  return std::isfinite(days) && days > -693594.0 && days < 2958466.0;
}

namespace {

std::string DateOf(const Parts& p, const SheetLocale& loc) {
  return TwoDigits(p.day) + loc.dateSeparator + TwoDigits(p.month) + loc.dateSeparator +
         FourDigits(p.year);
}

std::string DateTimeOf(const Parts& p, const SheetLocale& loc) {
  return DateOf(p, loc) + ' ' + TwoDigits(p.hour) + loc.timeSeparator + TwoDigits(p.minute) +
         loc.timeSeparator + TwoDigits(p.second);
}

}  // namespace

std::string DateText(double days, const SheetLocale& loc) {
  const std::optional<Parts> p = Split(days);
  return p ? DateOf(*p, loc) : std::string();
}

std::string DateTimeText(double days, const SheetLocale& loc) {
  const std::optional<Parts> p = Split(days);
  return p ? DateTimeOf(*p, loc) : std::string();
}

// Leaves the time out at midnight. As Split drops fractions of a second, a time within the first
// second of the day also shows as the date alone.
std::string DateTimeValueText(double days, const SheetLocale& loc) {
  const std::optional<Parts> p = Split(days);
  if (!p) return {};
  if (p->hour == 0 && p->minute == 0 && p->second == 0) return DateOf(*p, loc);
  return DateTimeOf(*p, loc);
}

bool DaysFromDateTime(int year, int month, int day, int hour, int minute, double second,
                      double& days) {
  // February has 29 here so that the range test lets the leap day through; the leap year test
  // below then settles it, refusing 29 February for 1900 and taking it for 2000.
  static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > kMonthDays[month - 1] || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second >= 60)
    return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return false;
  const double date = static_cast<double>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffset);
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before 1899-12-30 the time is subtracted, matching how Split reads it: day -1 at 06:00 becomes
  // -1.25.
  days = date >= 0 ? date + time : date - time;
  return true;
}

namespace {

// Reads at most `maxDigits` digits and moves `i` past them even when it fails for having too few,
// so callers give up on false rather than try another form from there. The callers' limit of four
// digits keeps `v` from overflowing.
bool ReadInt(std::string_view s, std::size_t& i, std::size_t minDigits, std::size_t maxDigits,
             int& v) {
  std::size_t n = 0;
  v = 0;
  while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  return n >= minDigits;
}

// Reads h:mm with optional seconds and fraction, checking only the shape; an hour of 25 gets
// through here and is refused by DaysFromDateTime.
bool ReadTime(std::string_view s, std::size_t& i, int& h, int& mi, double& sec) {
  if (!ReadInt(s, i, 1, 2, h)) return false;
  if (i >= s.size() || s[i] != ':') return false;
  ++i;
  if (!ReadInt(s, i, 2, 2, mi)) return false;
  sec = 0;
  if (i < s.size() && s[i] == ':') {
    ++i;
    int whole = 0;
    if (!ReadInt(s, i, 2, 2, whole)) return false;
    sec = whole;
    if (i < s.size() && s[i] == '.') {
      ++i;
      double scale = 0.1;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        sec += (s[i] - '0') * scale;
        scale /= 10;
        ++i;
      }
    }
  }
  return true;
}

}  // namespace

bool ParseDateTimeText(std::string_view text, double& days) {
  const std::string t = utf8::Trim(text);
  const std::string_view s(t);
  std::size_t i = 0;
  int y = 0, m = 0, d = 0, h = 0, mi = 0;
  double sec = 0;
  int first = 0;
  if (!ReadInt(s, i, 1, 4, first)) return false;
  // `i` is the number of digits just read, so this form needs a year of exactly four digits:
  // "24-01-02" is refused.
  if (i - 0 == 4 && i < s.size() && s[i] == '-') {  // yyyy-mm-dd
    y = first;
    ++i;
    if (!ReadInt(s, i, 1, 2, m) || i >= s.size() || s[i] != '-') return false;
    ++i;
    if (!ReadInt(s, i, 1, 2, d)) return false;
    if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
      ++i;
      if (!ReadTime(s, i, h, mi, sec)) return false;
      // The Z is accepted but shifts nothing; the time is kept as written.
      if (i < s.size() && s[i] == 'Z') ++i;
    }
  } else if (i <= 2 && i < s.size() && s[i] == '/') {  // dd/mm/yyyy
    d = first;
    ++i;
    if (!ReadInt(s, i, 1, 2, m) || i >= s.size() || s[i] != '/') return false;
    ++i;
    // The day comes first and the year needs four digits: 3/4/2024 is 3 April, and 3/4/24 is
    // refused.
    if (!ReadInt(s, i, 4, 4, y)) return false;
    if (i < s.size() && s[i] == ' ') {
      ++i;
      if (!ReadTime(s, i, h, mi, sec)) return false;
    }
  } else {
    return false;
  }
  // Anything left over makes the whole text fail, so a date followed by other words is not taken
  // for a date.
  if (i != s.size()) return false;
  return DaysFromDateTime(y, m, d, h, mi, sec, days);
}

double ExcelSerialToDays(double serial, bool date1904) {
  // In the 1904 system serial 0 is 1904-01-01, which is day 1462 of the count used here.
  if (date1904) return serial + 1462.0;
  // Serials 1..59 lie before the phantom leap day and are one day behind the
  // platform's count; 60 (the phantom day itself) reads as 1900-02-28.
  if (serial >= 1.0 && serial < 60.0) return serial + 1.0;
  return serial;
}

bool DaysToExcelSerial(double days, double& serial) {
  // From 1900-03-01 (day 61) both counts agree, and a value from 0 up to 1 is a bare time of day.
  // Days 2 to 60 move back by one, so 1900-01-01 (day 2) becomes serial 1 and the phantom serial
  // 60 is never produced.
  if (days >= 61.0 || (days >= 0.0 && days < 1.0)) {
    serial = days;
  } else if (days >= 2.0) {
    serial = days - 1.0;
  } else {
    // Negative days and 1899-12-31 (day 1) have no serial of their own; `serial` is left
    // untouched.
    return false;
  }
  return true;
}

}  // namespace ondrel
