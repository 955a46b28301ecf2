/*
 * Turns the text fields of the design dialogs into checked numbers, factors and requests, with
 * messages for what is refused. Block designs are checked in parts: the counts, each factor alone,
 * then the assembled set, where repeated names and the total size can be judged. Lattice fields
 * are checked in one call. Both routes read integers with ParseDialogInteger and share one size
 * limit. An empty result means refusal, except from PlanSizeMessage and CheckFactorSet, which
 * return a message only when something is wrong.
 */
#include "designs/design_request.h"

#include "designs/lattice_plan.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <set>

namespace ondrel::designs {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trim(const std::string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool StartsWithLetter(const std::string& s) {
  if (s.empty()) return false;
  // isalpha is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  const auto c = static_cast<unsigned char>(s[0]);
  // Any non-ASCII first byte begins a letter such as "É" in UTF-8; digits, signs and
  // punctuation are what the rule keeps out.
  return std::isalpha(c) != 0 || c >= 0x80;
}

}  // namespace

// Accepts one optional sign followed directly by digits, with blanks only around them. An empty
// text, "+", "1 2" and "3.0" all give no value.
std::optional<int> ParseDialogInteger(const std::string& text) {
  const std::string t = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  if (i == t.size()) return std::nullopt;
  long long value = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    value = value * 10 + (t[i] - '0');
    // One more than the largest int is let through because the smallest int has that magnitude;
    // the range check after the sign is applied refuses the positive case. Testing at each digit
    // also keeps value from overflowing on long input.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

std::optional<int> ParseFirstPlot(const std::string& text) {
  auto v = ParseDialogInteger(text);
  // A negative number becomes 1, zero is kept, and text that is no integer stays empty.
  if (v && *v < 0) v = 1;
  return v;
}

std::optional<BlockCounts> CheckBlockCounts(const std::string& replications,
                                            const std::string& plotFactors,
                                            const std::string& subplotFactors,
                                            const std::string& firstPlot,
                                            std::vector<CheckMessage>& messages) {
  messages.clear();
  BlockCounts counts;
  bool ok = true;
  const auto nr = ParseDialogInteger(replications);
  if (!nr) {
    messages.push_back({msg::kRepInvalid, true});
    ok = false;
  } else if (*nr <= 0) {
    messages.push_back({msg::kRepNotPositive, true});
    ok = false;
  }
  const auto nfp = ParseDialogInteger(plotFactors);
  const auto nfs = ParseDialogInteger(subplotFactors);
  // A negative number of subplot factors would otherwise pass with a larger plot
  // count ("3" and "-1" add up to 2).
  if (!nfp || !nfs || *nfs < 0) {
    messages.push_back({msg::kFactorCountInvalid, true});
    ok = false;
  } else {
    // Widened before adding, since two large int counts could overflow. Counts "0" and "0" get
    // both messages below; "0" and "3" get only the one about plot factors.
    const long long total = static_cast<long long>(*nfp) + *nfs;
    if (total < 1 || total > 7) {
      messages.push_back({msg::kFactorTotal, true});
      ok = false;
    }
    if (*nfp <= 0) {
      messages.push_back({msg::kNoPlotFactor, true});
      ok = false;
    }
  }
  const auto pn = ParseFirstPlot(firstPlot);
  // An empty result can come with no message: a first plot number that does not parse adds none.
  if (!ok || !pn) return std::nullopt;
  counts.replications = *nr;
  counts.plotFactors = *nfp;
  counts.subplotFactors = *nfs;
  counts.firstPlot = *pn;
  return counts;
}

std::optional<FactorSpec> ConfirmFactor(const std::string& name, const std::string& levels,
                                        std::string& message) {
  message.clear();
  const std::string n = Trim(name);
  const auto l = ParseDialogInteger(levels);
  // These cases leave message empty; it is filled only when the name itself breaks the rule.
  if (n.empty() || !l || *l <= 1) return std::nullopt;
  // The name becomes a column that the analysis of variance reads by name; its
  // operators would split it.
  if (!StartsWithLetter(n) || n.find_first_of("*()=") != std::string::npos) {
    message = msg::kFactorNameRule;
    return std::nullopt;
  }
  return FactorSpec{n, *l};
}

// Bytes outside a to z stay as they are, so UTF-8 sequences are not damaged: "Dosé" becomes
// "DOSé".
std::string UpperAsciiLetters(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::optional<std::string> PlanSizeMessage(long double plots) {
  if (plots <= static_cast<long double>(kMaxPlots)) return std::nullopt;
  std::string count;
  // Converting a value beyond the range of long long is undefined, so larger counts get a fixed
  // wording.
  if (plots < 1e18L) {
    count = std::to_string(static_cast<long long>(plots));
  } else {
    count = "mais de 1000000000000000000";
  }
  return "O plano teria " + count + " parcelas; o limite é " + std::to_string(kMaxPlots) +
         " parcelas";
}

std::optional<std::string> CheckFactorSet(BlockDesignRequest& request) {
  std::set<std::string> seen;
  // The plan's own column names go through the same conversion as the factor names, so "blocos" is
  // found equal to "Blocos".
  const std::string own[] = {
      UpperAsciiLetters("Parcelas"),
      UpperAsciiLetters(request.layout == BlockLayout::Completely ? "Repetições" : "Blocos")};
  auto check = [&](FactorSpec& f) -> std::optional<std::string> {
    // The request keeps the converted name, even when a later check refuses the set. One set of
    // names serves plot and subplot factors, so "Dose" in one list and "dose" in the other count
    // as repeated.
    f.name = UpperAsciiLetters(f.name);
    if (!seen.insert(f.name).second) return std::string(msg::kRepeatedNames);
    for (const auto& o : own) {
      if (f.name == o) return "Nome de fator igual ao de uma coluna do plano: " + f.name;
    }
    return std::nullopt;
  };
  for (auto& f : request.plotFactors) {
    if (auto m = check(f)) return m;
  }
  for (auto& f : request.subplotFactors) {
    if (auto m = check(f)) return m;
  }
  // The product is taken in long double because several int levels multiplied together can exceed
  // 64 bits.
  long double plots = request.replications;
  for (const auto& f : request.plotFactors) plots *= f.levels;
  for (const auto& f : request.subplotFactors) plots *= f.levels;
  return PlanSizeMessage(plots);
}

std::optional<LatticeRequest> CheckLatticeFields(const std::string& replications,
                                                 const std::string& blocks,
                                                 const std::string& blockSize,
                                                 const std::string& firstPlot,
                                                 std::vector<CheckMessage>& messages) {
  messages.clear();
  bool ok = true;
  const auto r = ParseDialogInteger(replications);
  if (!r) {
    messages.push_back({msg::kRepInvalid, true});
    ok = false;
  } else if (*r <= 0) {
    messages.push_back({msg::kRepNotPositive, true});
    ok = false;
  }
  const auto s = ParseDialogInteger(blocks);
  const auto k = ParseDialogInteger(blockSize);
  if (!s || !k) {
    messages.push_back({msg::kLatticeSizeInvalid, true});
    ok = false;
  } else {
    // This message carries false and leaves ok alone, so k = 4 with s = 5 can still be accepted.
    if (*k != *s) messages.push_back({msg::kNotSquare, false});
    if (*k <= 1) {
      messages.push_back({msg::kKTooSmall, true});
      ok = false;
    }
    if (*s <= 1) {
      messages.push_back({msg::kSTooSmall, true});
      ok = false;
    }
    // Blocks larger than their number have no construction here.
    if (*k > 1 && *s > 1 && *k > *s) {
      messages.push_back({msg::kKAboveS, true});
      ok = false;
    }
  }
  if (ok) {
    const long double plots =
        static_cast<long double>(*r) * static_cast<long double>(*s) * static_cast<long double>(*k);
    if (auto m = PlanSizeMessage(plots)) {
      messages.push_back({*m, true});
      ok = false;
    }
    // More replications than there are arrangements keeping every pair of
    // treatments apart: the plan would not be balanced. (Asked only of plans that
    // fit, so the sizes stay small.)
    if (ok) {
      if (const auto problem = LatticeReplicationsProblem(*k, *s, *r)) {
        messages.push_back({*problem, true});
        ok = false;
      }
    }
  }
  const auto pn = ParseFirstPlot(firstPlot);
  if (!ok || !pn) return std::nullopt;
  // The initialiser is positional and takes s before k, while LatticeReplicationsProblem takes k
  // first; all are int, so a swapped pair would be easy to miss.
  return LatticeRequest{*r, *s, *k, *pn};
}

}  // namespace ondrel::designs
