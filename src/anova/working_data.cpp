/*
 * Turns table columns into the grouped sums an analysis of variance needs. Coding replaces a
 * factor column by ranks of its sorted distinct values and keeps the result in WorkingData;
 * MakeResponse uses those codings to flag the entering records and to find their mean; Cells then
 * adds up deviations from that mean per combination of codes. The CellTable methods work from
 * cells alone and do not go back to the records. A Response points into the table's numbers, so
 * the table must outlive it, and the columns given to Cells must be among the factor columns its
 * Response was made with.
 */
#include "anova/working_data.h"

#include <cmath>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "anova/transformations.h"
#include "core/number_format.h"
#include "core/utf8.h"

namespace ondrel::anova {
namespace {

// Bits of a double as a hash key; -0 and +0 are one value.
std::uint64_t KeyOfDouble(double v) {
  // The comparison also holds for -0, so the assignment gives both zeros the same bit pattern.
  if (v == 0) v = 0;
  return std::bit_cast<std::uint64_t>(v);
}

// Open addressing from a double's bits to a provisional code: the distinct values
// of a factor column are few next to its records, so a small table stays in cache.
class DoubleCodeMap {
 public:
  // The size must be a power of two, because mask_ = n - 1 selects a slot by its low bits; Grow
  // keeps this by doubling.
  DoubleCodeMap() { Resize(1024); }

  // Returns the code of a key, adding it when it is new. The new code is the current size of
  // distinct, so distinct[code] is the value; the caller must pass the same vector on every call.
  std::uint32_t Find(std::uint64_t key, double value, std::vector<double>& distinct) {
    std::size_t i = Hash(key) & mask_;
    while (true) {
      Slot& s = slots_[i];
      if (!s.used) {
        s.used = true;
        s.key = key;
        s.code = static_cast<std::uint32_t>(distinct.size());
        distinct.push_back(value);
        // The table grows once more than half full: with 1024 slots, the 513th value gives 1026 >
        // 1024.
        if (++size_ * 2 > slots_.size()) {
          // The code is copied first because Grow replaces the slots that s refers to.
          const std::uint32_t code = s.code;
          Grow();
          return code;
        }
        return s.code;
      }
      if (s.key == key) return s.code;
      // The probe wraps at the end of the table and must stop, since growth keeps free slots in
      // it.
      i = (i + 1) & mask_;
    }
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t code = 0;
    bool used = false;
  };
  // The mask keeps low bits only, while doubles such as 1.0 and 2.0 differ only in their high
  // bits. The shifts and multiplications bring the high bits down; without them such values would
  // all start at slot 0.
  static std::size_t Hash(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return static_cast<std::size_t>(k);
  }
  void Resize(std::size_t n) {
    slots_.assign(n, Slot{});
    mask_ = n - 1;
  }
  void Grow() {
    // Each slot's position depends on the mask, so every used slot is placed again. The keys are
    // already distinct, so a free slot is enough and no key is compared; codes and size_ stay as
    // they were.
    std::vector<Slot> old = std::move(slots_);
    Resize(old.size() * 2);
    for (const Slot& s : old) {
      if (!s.used) continue;
      std::size_t i = Hash(s.key) & mask_;
      while (slots_[i].used) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

// The limit counts characters and substr counts bytes, hence the conversion. The result is a view
// into s, not a copy.
std::string_view CutText(std::string_view s) {
  return s.substr(0, utf8::ByteOffset(s, kTextCut));
}

// An empty text counts as blank just like a null, so it never becomes a level of its own.
bool TextCellBlank(const Table& t, std::size_t c, std::size_t r) {
  return t.IsNull(c, r) || t.Text(c, r).empty();
}

// Replaces provisional codes by ranks of the sorted distinct values.
template <typename Less>
void RankCodes(std::size_t distinct, Less less, std::vector<std::uint32_t>& codes,
               std::vector<std::uint32_t>* order) {
  // byValue[i] is the provisional code at rank i, and rank is its inverse. Values met in the order
  // 5, 9, 2 have codes 0, 1, 2; byValue becomes {2, 0, 1} and rank {1, 2, 0}, so 5 is recoded to
  // 1, 9 to 2 and 2 to 0. The caller gets byValue back to lay out its levels in the same order.
  std::vector<std::uint32_t> byValue(distinct);
  std::iota(byValue.begin(), byValue.end(), 0u);
  std::sort(byValue.begin(), byValue.end(), less);
  std::vector<std::uint32_t> rank(distinct);
  for (std::uint32_t i = 0; i < distinct; ++i) rank[byValue[i]] = i;
  for (auto& c : codes) {
    // The blank code is no index into rank and must survive the recoding.
    if (c != kBlankLevel) c = rank[c];
  }
  *order = std::move(byValue);
}

// Keys of the entering records for a factor list, combined in mixed radix with the
// first factor most significant, compressed to ranks whenever the next factor
// would overflow 64 bits; so the keys order the records lexicographically.
struct RecordKeys {
  std::vector<std::uint64_t> keys;  // per record (0 for records that do not enter)
  std::uint64_t bound = 1;          // every key < bound
};

// Replaces each key by its index among the sorted distinct keys, which keeps both equality and
// order: 7, 40, 7, 12 become 0, 2, 0, 1 with bound 3. Only entering records take part, so
// combinations found elsewhere use up no ranks.
void CompressKeys(RecordKeys& rk, const std::vector<std::uint8_t>& enters) {
  std::vector<std::uint64_t> distinct;
  for (std::size_t r = 0; r < rk.keys.size(); ++r) {
    if (enters[r]) distinct.push_back(rk.keys[r]);
  }
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (std::size_t r = 0; r < rk.keys.size(); ++r) {
    if (!enters[r]) continue;
    rk.keys[r] = static_cast<std::uint64_t>(
        std::lower_bound(distinct.begin(), distinct.end(), rk.keys[r]) - distinct.begin());
  }
  // With no entering record the bound stays 1, so it can still be multiplied by level counts.
  rk.bound = std::max<std::uint64_t>(distinct.size(), 1);
}

}  // namespace

std::string LevelValue::Label(char decimalSeparator) const {
  return isText ? text : GeneralNumberText(number, decimalSeparator);
}

// A value outside the domain reads as 0 here. MakeResponse calls TransformValue itself, so it can
// tell that case from a true 0 and set illegal_.
Extended Response::Transformed(Extended x) const {
  const auto y = TransformValue(transformation_, x);
  return y ? *y : Extended{0};
}

// Undoes the centring: with shift 100, a cell holding 101 and 104 has a centred total of 5, and
// 2·100 + 5 = 205.
Extended CellTable::Total(std::size_t c) const {
  return static_cast<Extended>(counts_[c]) * shift_ + centred_[c];
}

Extended CellTable::Mean(std::size_t c) const {
  return counts_[c] == 0 ? Extended{0} : shift_ + centred_[c] / static_cast<Extended>(counts_[c]);
}

// The type of the start value is the type std::accumulate adds in, so it is spelled out as size_t.
std::size_t CellTable::TotalCount() const {
  return std::accumulate(counts_.begin(), counts_.end(), std::size_t{0});
}

// Sorts the cell indices by the kept codes, then merges neighbours that agree on them. Centred
// totals can simply be added because all cells share one shift. Keeping only the second factor of
// cells (0,0), (0,1), (1,0) gives two cells, the first and third merged. With no positions
// everything falls into a single cell without codes.
CellTable CellTable::Collapse(const std::vector<std::size_t>& positions) const {
  CellTable out;
  out.factorCount_ = positions.size();
  out.shift_ = shift_;
  const std::size_t n = CellCount();
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  auto less = [&](std::uint32_t a, std::uint32_t b) {
    // Comparing in the order of positions makes the result lexicographic in the new list, which
    // SumOfSquaresWithin relies on.
    for (const std::size_t p : positions) {
      const auto ca = LevelCode(a, p), cb = LevelCode(b, p);
      if (ca != cb) return ca < cb;
    }
    return false;
  };
  std::stable_sort(order.begin(), order.end(), less);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t c = order[i];
    // In sorted order the previous cell is less than this one exactly when their kept codes
    // differ, so that opens a new output cell.
    if (i == 0 || less(order[i - 1], c)) {
      for (const std::size_t p : positions) out.codes_.push_back(LevelCode(c, p));
      out.counts_.push_back(0);
      out.centred_.push_back(0);
      out.last_.push_back(0);
    }
    out.counts_.back() += counts_[c];
    out.centred_.back() += centred_[c];
    out.last_.back() = std::max(out.last_.back(), last_[c]);
  }
  return out;
}

// Both the cell means and the grand mean are taken relative to the shift, which drops out of their
// difference. With shift 10 and two cells of 2 records with centred totals -2 and 4, the means are
// -1 and 2, the grand mean 0.5, and the sum 2·1.5² + 2·1.5² = 9.
Extended CellTable::SumOfSquaresBetween() const {
  std::size_t total = 0;
  Extended centred = 0;
  for (std::size_t c = 0; c < CellCount(); ++c) {
    total += counts_[c];
    centred += centred_[c];
  }
  if (total == 0) return 0;
  const Extended grand = centred / static_cast<Extended>(total);
  Extended ss = 0;
  for (std::size_t c = 0; c < CellCount(); ++c) {
    const Extended n = static_cast<Extended>(counts_[c]);
    const Extended d = centred_[c] / n - grand;
    ss += n * d * d;
  }
  return ss;
}

// Cells are in lexicographic order, so those sharing their first outerFactors codes form one
// unbroken run. With outerFactors 0 there is one group and the result equals SumOfSquaresBetween;
// with all factors each cell is its own group and the sum is 0. outerFactors must not exceed the
// factor count.
Extended CellTable::SumOfSquaresWithin(std::size_t outerFactors, std::size_t* groups) const {
  Extended ss = 0;
  std::size_t groupCount = 0;
  std::size_t c = 0;
  const std::size_t n = CellCount();
  while (c < n) {
    std::size_t end = c + 1;
    // Compares the leading codes of cell end with those of the run's first cell.
    while (end < n &&
           std::equal(codes_.begin() + static_cast<std::ptrdiff_t>(c * factorCount_),
                      codes_.begin() + static_cast<std::ptrdiff_t>(c * factorCount_ + outerFactors),
                      codes_.begin() + static_cast<std::ptrdiff_t>(end * factorCount_))) {
      ++end;
    }
    std::size_t count = 0;
    Extended centred = 0;
    for (std::size_t i = c; i < end; ++i) {
      count += counts_[i];
      centred += centred_[i];
    }
    const Extended groupMean = centred / static_cast<Extended>(count);
    for (std::size_t i = c; i < end; ++i) {
      const Extended ni = static_cast<Extended>(counts_[i]);
      const Extended d = centred_[i] / ni - groupMean;
      ss += ni * d * d;
    }
    ++groupCount;
    c = end;
  }
  if (groups) *groups = groupCount;
  return ss;
}

// One empty slot per column, so the number of columns is fixed from here on.
WorkingData::WorkingData(const Table& table) : table_(&table), codings_(table.ColumnCount()) {}

long WorkingData::ColumnOfName(std::string_view name) const {
  for (std::size_t c = 0; c < FieldCount(); ++c) {
    if (FieldName(c) == name) return static_cast<long>(c);
  }
  return -1;
}

LevelValue WorkingData::Value(std::size_t column, std::size_t record) const {
  LevelValue v;
  if (table_->IsText(column)) {
    v.isText = true;
    if (!table_->IsNull(column, record))
      v.text = std::string(CutText(table_->Text(column, record)));
  } else {
    v.number = table_->IsNull(column, record) ? 0 : table_->Number(column, record);
  }
  return v;
}

// The coding lives on the heap behind its slot, so the returned reference stays valid while other
// columns are coded.
const FactorCoding& WorkingData::Coding(std::size_t column) const {
  auto& slot = codings_[column];
  if (slot) return *slot;
  auto coding = std::make_unique<FactorCoding>();
  coding->column = column;
  const std::size_t n = RecordCount();
  // Every code is written once, in record order: no zero fill first.
  coding->codes.reserve(n);
  std::vector<std::uint32_t> order;
  if (table_->IsText(column)) {
    // The keys are views into the table's text, so a distinct value is copied only once, into its
    // level.
    std::unordered_map<std::string_view, std::uint32_t> map;
    std::vector<std::string_view> distinct;
    std::string_view previous;
    // Runs of equal cells are common in factor columns and skip the hash lookup. kBlankLevel here
    // means that no value has been seen yet.
    std::uint32_t previousCode = kBlankLevel;
    for (std::size_t r = 0; r < n; ++r) {
      if (TextCellBlank(*table_, column, r)) {
        coding->codes.push_back(kBlankLevel);
        continue;
      }
      const std::string_view s = CutText(table_->Text(column, r));
      if (previousCode != kBlankLevel && s == previous) {
        coding->codes.push_back(previousCode);
        continue;
      }
      auto [it, added] = map.try_emplace(s, static_cast<std::uint32_t>(distinct.size()));
      if (added) distinct.push_back(s);
      coding->codes.push_back(previousCode = it->second);
      previous = s;
    }
    // Texts order by code units, as unsigned bytes.
    RankCodes(
        distinct.size(),
        [&](std::uint32_t a, std::uint32_t b) { return distinct[a] < distinct[b]; }, coding->codes,
        &order);
    coding->levels.resize(distinct.size());
    for (std::size_t i = 0; i < distinct.size(); ++i) {
      coding->levels[i].isText = true;
      coding->levels[i].text = std::string(distinct[order[i]]);
    }
  } else {
    const auto& numbers = table_->Numbers(column);
    const auto& nulls = table_->Nulls(column);
    DoubleCodeMap map;
    std::vector<double> distinct;
    // 0 is also the key of the number 0, so previousKey cannot show that nothing has been seen;
    // previousCode does.
    std::uint64_t previousKey = 0;
    std::uint32_t previousCode = kBlankLevel;
    for (std::size_t r = 0; r < n; ++r) {
      if (nulls[r]) {
        coding->codes.push_back(kBlankLevel);
        continue;
      }
      const std::uint64_t key = KeyOfDouble(numbers[r]);
      if (previousCode == kBlankLevel || key != previousKey) {
        // A level first met as -0 is stored as +0, to match its key.
        previousCode = map.Find(key, numbers[r] == 0 ? 0.0 : numbers[r], distinct);
        previousKey = key;
      }
      coding->codes.push_back(previousCode);
    }
    RankCodes(
        distinct.size(),
        [&](std::uint32_t a, std::uint32_t b) { return distinct[a] < distinct[b]; }, coding->codes,
        &order);
    coding->levels.resize(distinct.size());
    for (std::size_t i = 0; i < distinct.size(); ++i) {
      coding->levels[i].number = distinct[order[i]];
    }
  }
  slot = std::move(coding);
  return *slot;
}

Response WorkingData::MakeResponse(std::size_t column, std::uint8_t transformation,
                                   const std::vector<std::size_t>& factorColumns,
                                   std::optional<std::size_t> covariateColumn,
                                   const std::vector<std::uint8_t>* only) const {
  Response resp;
  resp.numbers_ = &table_->Numbers(column);
  resp.column_ = column;
  resp.transformation_ = transformation;
  const std::size_t n = RecordCount();
  const auto& nulls = table_->Nulls(column);
  // Every flag is written once, in record order: no zero fill first.
  resp.enters_.reserve(n);
  std::vector<const std::vector<std::uint32_t>*> codes;
  for (const std::size_t f : factorColumns) codes.push_back(&Coding(f).codes);
  const std::vector<double>* covariate =
      covariateColumn ? &table_->Numbers(*covariateColumn) : nullptr;
  const std::vector<std::uint8_t>* covariateNulls =
      covariateColumn ? &table_->Nulls(*covariateColumn) : nullptr;
  for (std::size_t r = 0; r < n; ++r) {
    // The order of the tests decides where a record is counted, and it is counted once at most: an
    // infinite response with a blank factor adds to leftOutNotFinite_ only.
    const auto enters = [&] {
      if (only != nullptr && (*only)[r] == 0) return false;
      if (nulls[r]) return false;
      if (!std::isfinite((*resp.numbers_)[r])) {
        ++resp.leftOutNotFinite_;
        return false;
      }
      for (const auto* c : codes) {
        if ((*c)[r] == kBlankLevel) {
          ++resp.leftOutForFactor_;
          return false;
        }
      }
      if (covariate != nullptr && ((*covariateNulls)[r] || !std::isfinite((*covariate)[r]))) {
        ++resp.leftOutForCovariate_;
        return false;
      }
      return true;
    }();
    resp.enters_.push_back(enters ? 1 : 0);
    resp.count_ += enters ? 1 : 0;
  }
  // The values in table order: the first one outside the transformation's domain
  // stops the pair.
  Extended sum = 0;
  for (std::size_t r = 0; r < n; ++r) {
    if (!resp.enters_[r]) continue;
    const auto y = TransformValue(transformation, static_cast<Extended>((*resp.numbers_)[r]));
    if (!y) {
      // On this return the flags and count_ are complete, but mean_ and shift_ are still 0.
      resp.illegal_ = true;
      resp.illegalRecord_ = r;
      return resp;
    }
    sum += *y;
  }
  if (resp.count_ == 0) return resp;
  // A second pass corrects the first mean by the mean of the deviations from it.
  const Extended first = sum / static_cast<Extended>(resp.count_);
  Extended correction = 0;
  for (std::size_t r = 0; r < n; ++r) {
    if (resp.enters_[r]) correction += resp.Value(r) - first;
  }
  resp.mean_ = first + correction / static_cast<Extended>(resp.count_);
  resp.shift_ = resp.mean_;
  return resp;
}

CellTable WorkingData::Cells(const std::vector<std::size_t>& columns,
                             const Response& response) const {
  CellTable out;
  out.factorCount_ = columns.size();
  out.shift_ = response.Shift();
  const std::size_t n = RecordCount();
  const auto& enters = response.EnterFlags();

  std::vector<const FactorCoding*> codings;
  for (const std::size_t c : columns) codings.push_back(&Coding(c));

  // Dense accumulation needs the product of the level counts to be moderate;
  // beyond that the keys are compressed to the combinations that occur.
  // Dense arrays cost 32 bytes per possible cell: allow a quarter of the records
  // (and never less than 65,536 cells).
  const std::uint64_t kDenseLimit = std::max<std::uint64_t>(std::uint64_t{1} << 16, n / 4);
  std::uint64_t product = 1;
  bool dense = true;
  for (const auto* c : codings) {
    // A column with only blanks has no levels; counting it as 1 avoids a division by zero.
    const std::uint64_t levels = std::max<std::uint64_t>(c->levels.size(), 1);
    // Dividing the limit avoids overflow in the product. With limit 65,536, factors of 300 and 200
    // levels give 60,000 and stay dense; a third with 2 levels fails, as 60,000 > 32,768.
    if (product > kDenseLimit / levels) {
      dense = false;
      break;
    }
    product *= levels;
  }

  std::vector<std::size_t> counts;
  std::vector<Extended> centred;
  std::vector<std::size_t> last;
  const Extended shift = response.Shift();

  if (dense) {
    // The last factor has stride 1. Levels 3, 4, 5 give strides 20, 5, 1, so codes (2, 1, 3) get
    // key 48, and ascending keys follow the lexicographic order.
    std::vector<std::uint64_t> stride(codings.size());
    std::uint64_t s = 1;
    for (std::size_t f = codings.size(); f-- > 0;) {
      stride[f] = s;
      s *= std::max<std::uint64_t>(codings[f]->levels.size(), 1);
    }
    counts.assign(product, 0);
    centred.assign(product, 0);
    last.assign(product, 0);
    std::vector<const std::uint32_t*> code(codings.size());
    for (std::size_t f = 0; f < codings.size(); ++f) code[f] = codings[f]->codes.data();
    const std::size_t m = codings.size();
    auto add = [&](std::size_t r, std::uint64_t key) {
      ++counts[key];
      centred[key] += response.Value(r) - shift;
      // Records come in table order, so the last write is the cell's last record.
      last[key] = r;
    };
    // The common short lists get loops of their own.
    if (m == 1) {
      for (std::size_t r = 0; r < n; ++r) {
        if (enters[r]) add(r, code[0][r]);
      }
    } else if (m == 2) {
      const std::uint64_t s0 = stride[0];
      for (std::size_t r = 0; r < n; ++r) {
        if (enters[r]) add(r, code[0][r] * s0 + code[1][r]);
      }
    } else {
      // An empty factor list also comes here: the key stays 0 and all entering records form one
      // cell.
      for (std::size_t r = 0; r < n; ++r) {
        if (!enters[r]) continue;
        std::uint64_t key = 0;
        for (std::size_t f = 0; f < m; ++f) key += code[f][r] * stride[f];
        add(r, key);
      }
    }
  } else {
    RecordKeys rk;
    rk.keys.assign(n, 0);
    for (const auto* c : codings) {
      const std::uint64_t levels = std::max<std::uint64_t>(c->levels.size(), 1);
      // Compression brings the bound down to the number of distinct keys so far, which leaves room
      // for the next factor.
      if (rk.bound > std::numeric_limits<std::uint64_t>::max() / levels) CompressKeys(rk, enters);
      for (std::size_t r = 0; r < n; ++r) {
        if (enters[r]) rk.keys[r] = rk.keys[r] * levels + c->codes[r];
      }
      rk.bound *= levels;
    }
    // The final ranks have no gaps, so the arrays hold just the combinations that occur.
    CompressKeys(rk, enters);
    counts.assign(rk.bound, 0);
    centred.assign(rk.bound, 0);
    last.assign(rk.bound, 0);
    for (std::size_t r = 0; r < n; ++r) {
      if (!enters[r]) continue;
      const std::uint64_t key = rk.keys[r];
      ++counts[key];
      centred[key] += response.Value(r) - shift;
      last[key] = r;
    }
  }

  // Ascending keys give the cells their order. Skipping empty ones keeps every count above 0,
  // which the sums of squares divide by.
  for (std::size_t key = 0; key < counts.size(); ++key) {
    if (counts[key] == 0) continue;
    out.counts_.push_back(counts[key]);
    out.centred_.push_back(centred[key]);
    out.last_.push_back(last[key]);
    // Compressed keys cannot be split back into codes, so they are read from a record of the cell;
    // all its records share them.
    for (const auto* c : codings) out.codes_.push_back(c->codes[last[key]]);
  }
  return out;
}

}  // namespace ondrel::anova
