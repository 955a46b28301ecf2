#include "nonparametric/level_coding.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/number_format.h"
#include "table/analysed_values.h"

namespace ondrel::nonparametric {
namespace {

// Renumbers first-appearance codes so that code order is the ascending order of keys,
// and puts the keys in that order.
template <typename Key>
void SortCodes(std::vector<Key>& keys, std::vector<std::int32_t>& ofRecord) {
  std::vector<std::int32_t> byKey(keys.size());
  std::iota(byKey.begin(), byKey.end(), 0);
  std::sort(byKey.begin(), byKey.end(), [&](std::int32_t a, std::int32_t b) {
    return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
  });
  std::vector<std::int32_t> rankOf(keys.size());
  std::vector<Key> sorted(keys.size());
  for (std::size_t i = 0; i < byKey.size(); ++i) {
    const auto old = static_cast<std::size_t>(byKey[i]);
    rankOf[old] = static_cast<std::int32_t>(i);
    sorted[i] = std::move(keys[old]);
  }
  keys = std::move(sorted);
  for (std::int32_t& code : ofRecord) {
    if (code >= 0) code = rankOf[static_cast<std::size_t>(code)];
  }
}

// The code of each distinct finite number, by open addressing on its bits: a million
// look-ups through std::unordered_map<double> (which hashes the bytes of every key) took
// most of the time of coding a column.
class NumberIndex {
 public:
  // The code of v, or `next` after recording it as v's code (second: whether added).
  std::pair<std::int32_t, bool> Find(double v, std::int32_t next) {
    if (v == 0) v = 0;  // -0 and 0 are one level
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    if (2 * (count_ + 1) > slots_.size()) Grow();
    std::size_t i = Mix(bits) & (slots_.size() - 1);
    while (slots_[i].code >= 0) {
      if (slots_[i].bits == bits) return {slots_[i].code, false};
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {bits, next};
    ++count_;
    return {next, true};
  }

 private:
  struct Slot {
    std::uint64_t bits = 0;
    std::int32_t code = -1;
  };
  // The finaliser of SplitMix64: every bit of the key moves every bit of the slot.
  static std::size_t Mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::size_t>(x ^ (x >> 31));
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    for (const Slot& s : old) {
      if (s.code < 0) continue;
      std::size_t i = Mix(s.bits) & (slots_.size() - 1);
      while (slots_[i].code >= 0) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace

std::string LevelCoding::Name(std::size_t level) const {
  if (!texts.empty()) return texts[level];
  return GeneralNumberText(numbers[level], decimalSeparator);
}

LevelCoding CodeLevels(const Table& table, std::size_t c, char decimalSeparator) {
  LevelCoding coding;
  coding.decimalSeparator = decimalSeparator;
  const std::size_t records = table.RecordCount();
  coding.ofRecord.assign(records, -1);
  if (table.IsText(c)) {
    std::unordered_map<std::string_view, std::int32_t> index;
    for (std::size_t r = 0; r < records; ++r) {
      if (table.IsNull(c, r)) continue;
      const std::string_view key = table.Text(c, r);
      const auto [it, added] =
          index.try_emplace(key, static_cast<std::int32_t>(coding.texts.size()));
      if (added) coding.texts.emplace_back(key);
      coding.ofRecord[r] = it->second;
    }
    SortCodes(coding.texts, coding.ofRecord);
  } else {
    NumberIndex index;
    const auto& numbers = table.Numbers(c);
    for (std::size_t r = 0; r < records; ++r) {
      if (IsMissingCell(table, c, r)) continue;
      const auto [code, added] =
          index.Find(numbers[r], static_cast<std::int32_t>(coding.numbers.size()));
      if (added) coding.numbers.push_back(numbers[r] == 0 ? 0.0 : numbers[r]);
      coding.ofRecord[r] = code;
    }
    SortCodes(coding.numbers, coding.ofRecord);
  }
  return coding;
}

}  // namespace ondrel::nonparametric
