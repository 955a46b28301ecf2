/*
 * Builds the printable field book as one in-memory string. The plan's kind picks the block or the
 * lattice form; both start with the same opening, then walk the plan's columns record by record,
 * writing right-aligned numbers, blank cells for handwriting and a rule. Headings are prepared
 * once and appended again wherever the paging test asks, so their spacing has to match the field
 * widths used for the records.
 */
#include "designs/field_book.h"

#include <charconv>

#include "core/report.h"

namespace ondrel::designs {
namespace {

constexpr const char* kEmpty3 = "\r\n\r\n\r\n";

// The report's integer width W (digits right-aligned, longer when they do not fit)
// followed by one blank, appended without a temporary string: a field book of a
// million plots writes several million of these.
void AppendField(std::string& out, std::int64_t value, std::size_t width) {
  // A 64-bit integer takes at most 20 characters with its sign, so the conversion cannot run out
  // of room and its error code needs no check.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto n = static_cast<std::size_t>(end - digits);
  if (n < width) out.append(width - n, ' ');
  out.append(digits, n);
  out += ' ';
}

void Opening(std::string& out, const DesignPlan& plan, const std::string& path, const char* dates) {
  out += kEmpty3;
  out += "Arquivo: " + path + "\r\n";
  out += "Semente do sorteio: " + std::to_string(plan.seed) + "\r\n";
  out += kEmpty3;
  out += dates;
  out += "\r\n";
  out += kEmpty3;
}

// Heads repeat after record 15 and then after every 30 records, so that each printed
// page starts with them; never after the last record.
bool HeadsFollow(std::size_t record, std::size_t records) {
  // Records count from 1, so callers pass the index plus one: 45 records repeat the heads after 15
  // only. Testing for 15 first keeps the unsigned subtraction from wrapping.
  return record != records && record >= 15 && (record - 15) % 30 == 0;
}

std::string BlockBook(const DesignPlan& plan, const std::string& path) {
  const std::size_t factors = plan.FactorCount();
  // Each factor takes room from the handwriting cells: one factor leaves 58 / 7 = 8 cells, seven
  // leave 28 / 7 = 4. The arithmetic is unsigned, so it relies on there being no more than 12
  // factors.
  const std::size_t cells = (63 - 5 * factors) / 7;
  const std::string rule = Dashes(80) + "\r\n";
  const std::string title = "             Fatores                  Variáveis\r\n";
  std::string heads = "Parcela ";
  heads += plan.kind == PlanKind::Completely ? " Rep." : "Bloco";
  for (std::size_t i = 1; i <= factors; ++i) heads += "     " + std::to_string(i);
  for (std::size_t c = 1; c <= cells; ++c) heads += "   " + std::to_string(c) + "   ";
  heads += "\r\n";

  std::string out;
  Opening(out, plan, path, "Plantio em __/__/____  Colheita em __/__/____");
  out += "Codificação usada para os fatores da parcela ou da subparcela será:\r\n";
  for (std::size_t i = 1; i <= factors; ++i) {
    // The first two names belong to the plot and the replication or block, so factor 1 is
    // names[2].
    out += plan.names[i + 1] + ": " + std::to_string(i) + "\r\n";
  }
  out += kEmpty3;
  out += title + heads + rule;

  std::string empties;
  for (std::size_t c = 0; c < cells; ++c) empties += "|      ";
  empties += "|\r\n";
  const std::size_t n = plan.Records();
  // One rule per record is written; the second leaves slack for repeated heads.
  out.reserve(out.size() + n * (2 * rule.size() + 8 + 6 * (factors + 1) + empties.size()));
  for (std::size_t r = 0; r < n; ++r) {
    AppendField(out, plan.columns[0][r], 7);
    for (std::size_t c = 1; c < plan.columns.size(); ++c) AppendField(out, plan.columns[c][r], 5);
    out += empties;
    out += rule;
    if (HeadsFollow(r + 1, n)) out += "\r\n\r\n" + title + heads + rule;
  }
  return out;
}

std::string LatticeBook(const DesignPlan& plan, const std::string& path) {
  const std::string rule = Dashes(80) + "\r\n";
  std::string heads = "                                      Variáveis\r\n";
  heads += "Parcela Repetição Blocos Tratamento ";
  for (int c = 1; c <= 6; ++c) heads += "   " + std::to_string(c) + "   ";
  heads += "\r\n" + rule;

  std::string out;
  Opening(out, plan, path,
          "Plantio (implementação) em __/__/____  Colheita (resultados) em __/__/____");
  out += heads;
  const std::string empties = "|      |      |      |      |      |      |\r\n";
  const std::size_t n = plan.Records();
  out.reserve(out.size() + n * (2 * rule.size() + 36 + empties.size()));
  for (std::size_t r = 0; r < n; ++r) {
    // Widths 7, 9, 6 and 10 plus a blank each fill the 36 columns of the heading's labels.
    AppendField(out, plan.columns[0][r], 7);
    AppendField(out, plan.columns[1][r], 9);
    AppendField(out, plan.columns[2][r], 6);
    AppendField(out, plan.columns[3][r], 10);
    out += empties;
    out += rule;
    if (HeadsFollow(r + 1, n)) out += "\r\n\r\n" + heads;
  }
  return out;
}

}  // namespace

std::string FieldBook(const DesignPlan& plan, const std::string& path) {
  return plan.kind == PlanKind::Lattice ? LatticeBook(plan, path) : BlockBook(plan, path);
}

}  // namespace ondrel::designs
