/*
 * Turns groups of means into letter labels and writes the footnote that explains them. Both label
 * functions rank the groups, use the rank as the letter index, collect the indices at each sorted
 * position and let LetterText join them; LettersOfPositions takes unbroken runs, LettersOfSets
 * lists of positions that may have gaps. The labels are indexed by sorted position and not by
 * level, so a caller has to map them back through its own order.
 */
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
  // Takes off whole blocks of names of one width. For 728, 676 remain after the 52 single letters;
  // the block of two-letter names uses them up, and 0 at width 3 is "aaa".
  while (n >= count) {
    n -= count;
    ++width;
    count *= 26;
  }
  std::string out(width, 'a');
  // Filled from the right, the last letter changing fastest: 78 leaves 26 here, which gives "ba".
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
    // Groups with the same top are ordered by their other end, and identical groups keep the order
    // given because the sort is stable.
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
  // byRank goes from rank to group, and the result is its inverse. For the groups [0, 1] and [1,
  // 3] with the highest first, byRank is {1, 0}, so the second group gets "a" and the first "b".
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
    // Indices 2 to 7 make a run of six and are written "c–h"; a run of four such as 0 to 3 is
    // written out as "abcd".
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

}  // namespace

// Each set must be non-empty and ascending, because front and back are taken as its lowest and
// highest position.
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
      // A position outside the table is skipped, as it has no entry in letters.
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
  // Only the start of a group is checked against the table: one whose last lies beyond it simply
  // stays open to the end.
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].first < positions) opening[groups[g].first].push_back(g);
  }
  std::vector<std::size_t> open;  // groups containing the current position
  std::vector<std::string> out(positions);
  std::vector<std::size_t> letters;
  for (std::size_t p = 0; p < positions; ++p) {
    // A group still covers its last position, so it is dropped one position later. After this and
    // the insertion below, open holds the groups of position p.
    std::erase_if(open, [&](std::size_t g) { return groups[g].last < p; });
    open.insert(open.end(), opening[p].begin(), opening[p].end());
    letters.clear();
    for (const std::size_t g : open) letters.push_back(letterOf[g]);
    // open follows the starting positions, which need not be letter order. LetterText needs
    // ascending indices, both to find runs and to read the largest index from the back.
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
  // alpha is a fraction, so 0.05 is printed as 5%.
  return "Médias seguidas pela mesma letra não diferem entre si pelo " + test + " a " +
         GeneralNumberText(alpha * 100, sep) + "%.";
}

}  // namespace ondrel::comparisons
