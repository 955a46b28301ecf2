#pragma once

// The working data of an analysis of variance, kept in memory and computed on the
// columns of the open table. What the analysis relies on stays as the analysis
// defines it: numbers are ordered by value, texts by byte (code-unit) order and
// compared on their first 30 characters; a level of a factor is a distinct value,
// and the cells of a factor list are its distinct combinations of levels, ordered
// lexicographically in the order of the list. Nothing copies the rows: each factor
// column is coded once (4 bytes per record) and every grouping combines codes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"
#include "table/table.h"

namespace ondrel::anova {

// Fields an analysis of variance accepts.
inline constexpr std::size_t kMaxAnalysisFields = 60;
// Texts take part in analyses by their first 30 characters.
inline constexpr std::size_t kTextCut = 30;
// Code of a blank factor cell.
inline constexpr std::uint32_t kBlankLevel = 0xFFFFFFFFu;

// A factor cell's value as the analysis sees it: a number (a blank numeric cell
// reads as 0) or a text cut to 30 characters.
struct LevelValue {
  bool isText = false;
  Extended number = 0;
  std::string text;

  // The text as it is, or the general number text of the number.
  std::string Label(char decimalSeparator = '.') const;
};

// The levels of one column, coded once for the whole analysis.
struct FactorCoding {
  std::size_t column = 0;
  std::vector<LevelValue> levels;    // ascending in the analysis' value order
  std::vector<std::uint32_t> codes;  // per record: index into levels, kBlankLevel if blank
};

// A response as one (variable, transformation) pair analyses it: which records
// enter, and their transformed values. A record enters when its response cell is
// not blank and none of the given factor cells is blank.
class Response {
 public:
  std::size_t Column() const { return column_; }
  std::uint8_t Transformation() const { return transformation_; }
  std::size_t RecordCount() const { return enters_.size(); }
  // Records that enter the analysis.
  std::size_t Count() const { return count_; }
  bool Enters(std::size_t record) const { return enters_[record] != 0; }
  const std::vector<std::uint8_t>& EnterFlags() const { return enters_; }
  // Records left out because a factor cell was blank (their response was not).
  std::size_t LeftOutForBlankFactor() const { return leftOutForFactor_; }
  // Records whose response is NaN or infinite (a table file written by another
  // program can hold them): missing values, left out like blank cells.
  std::size_t LeftOutNotFinite() const { return leftOutNotFinite_; }
  // Records left out because the covariate's cell was blank or not a finite number
  // (their response and factors were not).
  std::size_t LeftOutForCovariate() const { return leftOutForCovariate_; }

  // The transformed value of a record that enters.
  Extended Value(std::size_t record) const {
    const Extended x = static_cast<Extended>((*numbers_)[record]);
    return transformation_ == 0 ? x : Transformed(x);
  }
  // True when some entering value lies outside the transformation's domain; the
  // first such record is IllegalRecord().
  bool Illegal() const { return illegal_; }
  std::size_t IllegalRecord() const { return illegalRecord_; }

  // A provisional mean of the entering values: sums of squares are formed from
  // values centred on it, so that large constant parts cannot cancel them away.
  Extended Shift() const { return shift_; }
  // The exact-as-possible mean of the entering values (0 when none enter).
  Extended Mean() const { return mean_; }

 private:
  friend class WorkingData;
  Extended Transformed(Extended x) const;
  const std::vector<double>* numbers_ = nullptr;
  std::size_t column_ = 0;
  std::uint8_t transformation_ = 0;
  std::vector<std::uint8_t> enters_;
  std::size_t count_ = 0;
  std::size_t leftOutForFactor_ = 0;
  std::size_t leftOutNotFinite_ = 0;
  std::size_t leftOutForCovariate_ = 0;
  bool illegal_ = false;
  std::size_t illegalRecord_ = 0;
  Extended shift_ = 0;
  Extended mean_ = 0;
};

// The cells of a factor list: every combination of levels that occurs among the
// entering records, in lexicographic order of the list (first factor slowest),
// with the count and the response total of each.
class CellTable {
 public:
  std::size_t FactorCount() const { return factorCount_; }
  std::size_t CellCount() const { return counts_.size(); }
  // Code (index into the factor's FactorCoding::levels) of factor f in cell c.
  std::uint32_t LevelCode(std::size_t c, std::size_t f) const {
    return codes_[c * factorCount_ + f];
  }
  std::size_t Count(std::size_t c) const { return counts_[c]; }
  // Σ (y - Shift()) over the cell: the accurate form of the total.
  Extended CentredTotal(std::size_t c) const { return centred_[c]; }
  Extended Total(std::size_t c) const;
  Extended Mean(std::size_t c) const;
  // The last record (in table order) of the cell.
  std::size_t LastRecord(std::size_t c) const { return last_[c]; }
  Extended Shift() const { return shift_; }
  // Records over all cells.
  std::size_t TotalCount() const;

  // The cells of a sub-list: positions (into this list, ascending or not) of the
  // factors kept, in the order wanted. Aggregates cells, not records.
  CellTable Collapse(const std::vector<std::size_t>& positions) const;

  // Σ over cells of n·(mean_cell − mean_all)²: the sum of squares between cells,
  // equal to Σ T²/n − G²/N, formed without cancellation.
  Extended SumOfSquaresBetween() const;
  // Cells grouped by their first `outerFactors` factors: Σ over groups of
  // Σ over its cells n·(mean_cell − mean_group)², and the number of groups.
  Extended SumOfSquaresWithin(std::size_t outerFactors, std::size_t* groups = nullptr) const;

 private:
  friend class WorkingData;
  std::size_t factorCount_ = 0;
  std::vector<std::uint32_t> codes_;  // cell-major, factorCount_ per cell
  std::vector<std::size_t> counts_;
  std::vector<Extended> centred_;
  std::vector<std::size_t> last_;
  Extended shift_ = 0;
};

class WorkingData {
 public:
  // The table must outlive the working data; nothing of it is copied.
  explicit WorkingData(const Table& table);

  const Table& Data() const { return *table_; }
  std::size_t RecordCount() const { return table_->RecordCount(); }
  std::size_t FieldCount() const { return table_->ColumnCount(); }
  const std::string& FieldName(std::size_t c) const { return table_->Name(c); }
  bool IsTextField(std::size_t c) const { return table_->IsText(c); }

  // Column of a name: the first field whose name equals the name exactly, or -1.
  long ColumnOfName(std::string_view name) const;

  // A cell's value as the analysis sees it.
  LevelValue Value(std::size_t column, std::size_t record) const;

  // The coding of a column's levels, computed on first use and kept.
  const FactorCoding& Coding(std::size_t column) const;

  // The response (column, transformation) over the records whose response cell
  // and whose cells of every column in factorColumns are not blank, and, with a
  // covariate's (numeric) column, whose covariate is a finite number. With `only`,
  // the records it flags 0 are not part of the analysis at all (one experiment of a
  // group): they neither enter nor count as left out.
  Response MakeResponse(std::size_t column, std::uint8_t transformation,
                        const std::vector<std::size_t>& factorColumns,
                        std::optional<std::size_t> covariateColumn = std::nullopt,
                        const std::vector<std::uint8_t>* only = nullptr) const;

  // The cells of a factor list (columns in list order) over the response's
  // entering records. O(N) for a list whose level product is moderate, O(N log N)
  // otherwise, whatever the number of factors.
  CellTable Cells(const std::vector<std::size_t>& columns, const Response& response) const;

 private:
  const Table* table_;
  mutable std::vector<std::unique_ptr<FactorCoding>> codings_;
};

}  // namespace ondrel::anova
