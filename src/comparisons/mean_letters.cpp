#include "comparisons/mean_letters.h"

#include <algorithm>
#include <numeric>

#include "core/number_format.h"

namespace ondrel::comparisons {

std::string LetterName(std::size_t n) {
  if (n < 26) return std::string(1, static_cast<char>('a' + n));
  if (n < 52) return std::string(1, static_cast<char>('A' + (n - 26)));
  // Two lower-case letters beyond the 52 single ones, then three, and so on.
  n -= 52;
  std::size_t width = 2;
  std::size_t count = 26 * 26;
  while (n >= count) {
    n -= count;
    ++width;
    count *= 26;
  }
  std::string out(width, 'a');
  for (std::size_t i = width; i-- > 0;) {
    out[i] = static_cast<char>('a' + n % 26);
    n /= 26;
  }
  return out;
}

std::vector<std::size_t> LetterOrder(const std::vector<MeanGroup>& groups,
                                     anova::LetterStyle style) {
  std::vector<std::size_t> byRank(groups.size());
  std::iota(byRank.begin(), byRank.end(), std::size_t{0});
  if (style == anova::LetterStyle::kHighestFirst) {
    std::stable_sort(byRank.begin(), byRank.end(), [&](std::size_t a, std::size_t b) {
      if (groups[a].last != groups[b].last) return groups[a].last > groups[b].last;
      return groups[a].first > groups[b].first;
    });
  } else if (style == anova::LetterStyle::kLowestFirst) {
    std::stable_sort(byRank.begin(), byRank.end(), [&](std::size_t a, std::size_t b) {
      if (groups[a].first != groups[b].first) return groups[a].first < groups[b].first;
      return groups[a].last < groups[b].last;
    });
  }
  std::vector<std::size_t> letterOf(groups.size());
  for (std::size_t rank = 0; rank < byRank.size(); ++rank) letterOf[byRank[rank]] = rank;
  return letterOf;
}

namespace {

// The letters of one mean, given the indices of its groups' letters in ascending
// order: runs of more than kLetterRunShown shown by their ends.
std::string LetterText(const std::vector<std::size_t>& letters) {
  // Names of two letters (past the 52 single ones) are set apart by spaces, so
  // that "aa ab" does not read as "aaab".
  const bool spaced = !letters.empty() && letters.back() >= 52;
  std::string text;
  for (std::size_t i = 0; i < letters.size();) {
    std::size_t j = i;
    while (j + 1 < letters.size() && letters[j + 1] == letters[j] + 1) ++j;
    if (j - i + 1 > kLetterRunShown) {
      if (spaced && !text.empty()) text += ' ';
      text += LetterName(letters[i]) + "–" + LetterName(letters[j]);
    } else {
      for (std::size_t k = i; k <= j; ++k) {
        if (spaced && !text.empty()) text += ' ';
        text += LetterName(letters[k]);
      }
    }
    i = j + 1;
  }
  return text;
}

using Bits = std::vector<std::uint64_t>;

bool Has(const Bits& b, std::size_t i) { return (b[i / 64] >> (i % 64)) & 1U; }
void Drop(Bits& b, std::size_t i) { b[i / 64] &= ~(std::uint64_t{1} << (i % 64)); }
bool Inside(const Bits& a, const Bits& b) {  // a ⊆ b
  for (std::size_t w = 0; w < a.size(); ++w) {
    if ((a[w] & ~b[w]) != 0) return false;
  }
  return true;
}
bool Empty(const Bits& b) {
  for (const auto w : b) {
    if (w != 0) return false;
  }
  return true;
}

// Keeps the fresh groups (split off a group that held a pair that differs) that lie
// inside no other group: the untouched ones lie inside none of each other already,
// and none of them can lie inside a fresh one, which comes from a group none of them
// lay inside. Of two equal fresh groups, the first is kept.
void AbsorbFresh(std::vector<Bits>& kept, std::vector<Bits>& fresh) {
  for (std::size_t a = 0; a < fresh.size(); ++a) {
    bool inside = false;
    for (std::size_t b = 0; b < kept.size() && !inside; ++b) inside = Inside(fresh[a], kept[b]);
    for (std::size_t b = 0; b < fresh.size() && !inside; ++b) {
      if (b == a || fresh[b].empty()) continue;
      inside = Inside(fresh[a], fresh[b]) && (!Inside(fresh[b], fresh[a]) || b < a);
    }
    if (inside) fresh[a].clear();
  }
  for (Bits& f : fresh) {
    if (!f.empty()) kept.push_back(std::move(f));
  }
}

}  // namespace

std::vector<std::vector<std::size_t>> GroupsFromPairs(std::size_t k,
                                                      const std::vector<std::vector<bool>>& differ) {
  if (k == 0) return {};
  const std::size_t words = (k + 63) / 64;
  Bits all(words, 0);
  for (std::size_t i = 0; i < k; ++i) all[i / 64] |= std::uint64_t{1} << (i % 64);
  std::vector<Bits> sets{all};
  // Insert-absorb: each pair that differs splits every group holding both.
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = i + 1; j < k; ++j) {
      if (!differ[i][j]) continue;
      std::vector<Bits> kept, fresh;
      for (Bits& s : sets) {
        if (Has(s, i) && Has(s, j)) {
          Bits a = s;
          Drop(a, i);
          Drop(s, j);
          fresh.push_back(std::move(a));
          fresh.push_back(std::move(s));
        } else {
          kept.push_back(std::move(s));
        }
      }
      if (!fresh.empty()) AbsorbFresh(kept, fresh);
      sets = std::move(kept);
    }
  }
  // The sweep: a member whose every pair within its group is shared by another group
  // adds nothing there. What the other groups holding m cover is their union; m is
  // needed where it has no other group, or where its group holds a mean outside that
  // union.
  Bits covered(words);
  for (std::size_t g = 0; g < sets.size(); ++g) {
    for (std::size_t m = 0; m < k; ++m) {
      if (!Has(sets[g], m)) continue;
      std::fill(covered.begin(), covered.end(), 0);
      bool elsewhere = false;
      for (std::size_t h = 0; h < sets.size(); ++h) {
        if (h == g || !Has(sets[h], m)) continue;
        elsewhere = true;
        for (std::size_t w = 0; w < words; ++w) covered[w] |= sets[h][w];
      }
      if (elsewhere && Inside(sets[g], covered)) Drop(sets[g], m);
    }
  }
  std::erase_if(sets, Empty);
  std::vector<std::vector<std::size_t>> out;
  for (const Bits& s : sets) {
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < k; ++i) {
      if (Has(s, i)) members.push_back(i);
    }
    out.push_back(std::move(members));
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    if (a.front() != b.front()) return a.front() < b.front();
    return a.back() < b.back();
  });
  return out;
}

std::vector<std::string> LettersOfSets(const std::vector<std::vector<std::size_t>>& sets,
                                       std::size_t positions, anova::LetterStyle style) {
  std::vector<std::size_t> byRank(sets.size());
  std::iota(byRank.begin(), byRank.end(), std::size_t{0});
  if (style == anova::LetterStyle::kHighestFirst) {
    std::stable_sort(byRank.begin(), byRank.end(), [&](std::size_t a, std::size_t b) {
      if (sets[a].back() != sets[b].back()) return sets[a].back() > sets[b].back();
      return sets[a].front() > sets[b].front();
    });
  } else {
    std::stable_sort(byRank.begin(), byRank.end(), [&](std::size_t a, std::size_t b) {
      if (sets[a].front() != sets[b].front()) return sets[a].front() < sets[b].front();
      return sets[a].back() < sets[b].back();
    });
  }
  std::vector<std::vector<std::size_t>> letters(positions);
  for (std::size_t rank = 0; rank < byRank.size(); ++rank) {
    for (const std::size_t p : sets[byRank[rank]]) {
      if (p < positions) letters[p].push_back(rank);
    }
  }
  std::vector<std::string> out(positions);
  for (std::size_t p = 0; p < positions; ++p) {
    std::sort(letters[p].begin(), letters[p].end());
    out[p] = LetterText(letters[p]);
  }
  return out;
}

std::vector<std::string> LettersOfPositions(const std::vector<MeanGroup>& groups,
                                            std::size_t positions, anova::LetterStyle style) {
  const std::vector<std::size_t> letterOf = LetterOrder(groups, style);
  // The groups by position through a sweep: groups opening at each position, in
  // the order of the positions, so that the whole is O(positions + letters written).
  std::vector<std::vector<std::size_t>> opening(positions);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].first < positions) opening[groups[g].first].push_back(g);
  }
  std::vector<std::size_t> open;  // groups containing the current position
  std::vector<std::string> out(positions);
  std::vector<std::size_t> letters;
  for (std::size_t p = 0; p < positions; ++p) {
    std::erase_if(open, [&](std::size_t g) { return groups[g].last < p; });
    open.insert(open.end(), opening[p].begin(), opening[p].end());
    letters.clear();
    for (const std::size_t g : open) letters.push_back(letterOf[g]);
    std::sort(letters.begin(), letters.end());
    out[p] = LetterText(letters);
  }
  return out;
}

std::string LettersFootnote(std::uint8_t code, Extended alpha, char sep) {
  std::string test;
  switch (code) {
    case anova::kTukey:
      test = "teste de Tukey";
      break;
    case anova::kSnk:
      test = "teste SNK";
      break;
    case anova::kBonferroni:
      test = "teste t (Bonferroni)";
      break;
    case anova::kLsd:
      test = "teste t (LSD)";
      break;
    case anova::kScottKnott:
      test = "teste de Scott-Knott";
      break;
    case anova::kWallerDuncan:
      test = "teste de Waller-Duncan";
      break;
    case anova::kDuncan:
      test = "teste de Duncan";
      break;
    case anova::kScheffe:
      test = "teste de Scheffé";
      break;
    default:
      test = "teste";
  }
  return "Médias seguidas pela mesma letra não diferem entre si pelo " + test + " a " +
         GeneralNumberText(alpha * 100, sep) + "%.";
}

}  // namespace ondrel::comparisons
