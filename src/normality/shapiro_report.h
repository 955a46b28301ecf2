#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/extended.h"
#include "core/prompter.h"
#include "normality/shapiro_wilk.h"
#include "table/table.h"

namespace ondrel::normality {

inline constexpr const char* kSwNotRecommended = "O procedimento não é recomendado para n>5000";
inline constexpr const char* kSwWOutOfRange = "Limite de W fora de faixa (0..1])";
// The coefficient listing holds one row per observation; beyond this it would only
// exhaust memory.
inline constexpr long kSwMaxCoefficientN = 1000000;
inline constexpr const char* kSwNTooLarge = "n deve estar entre 1 e 1000000";
// Printed in place of W and its probability when the test cannot be made, followed by
// the reason (ShapiroWilkFaultReason).
inline constexpr const char* kSwNotComputable = "não calculável: ";

// "Aplicar a uma amostra": one line per numeric column among `columns` (indices of
// the table, taken in column order; text columns give no line). Blank cells are left
// out and n counts the values used; numbers that are not finite are left out too,
// with a line that counts them. Samples above 5000 values are tested after the
// warning kSwNotRecommended. A column the test cannot take (fewer than 3 values, all
// values equal) shows kSwNotComputable and the reason instead of W.
std::string ShapiroColumnsReport(const Table& table, std::vector<std::size_t> columns,
                                 Prompter& prompter);

// What the report of the columns prints, per numeric column in column order.
struct ShapiroColumnResult {
  std::string name;
  std::size_t n = 0;          // values tested
  std::size_t notFinite = 0;  // values left out for being NaN or infinite
  ShapiroWilkResult test;     // a fault: not computed (ShapiroWilkFaultReason)
};
// The test of each column, with the warnings of ShapiroColumnsReport.
std::vector<ShapiroColumnResult> RunShapiroColumns(const Table& table,
                                                   std::vector<std::size_t> columns,
                                                   Prompter& prompter);
std::string ShapiroColumnsText(const std::vector<ShapiroColumnResult>& results);

// "Calcular a(i)": the coefficients for a sample of n; nullopt after the message
// kSwNTooLarge when n lies outside 1..kSwMaxCoefficientN.
std::optional<std::string> ShapiroCoefficientsReport(long n, Prompter& prompter);
// The coefficients a(1..n div 2) of that report, with its warnings; nullopt after
// kSwNTooLarge.
std::optional<std::vector<Extended>> RunShapiroCoefficients(long n, Prompter& prompter);
std::string ShapiroCoefficientsText(long n, const std::vector<Extended>& a);

// "Calcular probabilidade": the probability of W for a sample of n; nullopt after the
// message kSwWOutOfRange when W lies outside [0, 1].
std::optional<std::string> ShapiroProbabilityReport(long n, Extended w, Prompter& prompter);
// The probability of that report, with its warnings; nullopt after kSwWOutOfRange.
std::optional<ShapiroWilkResult> RunShapiroProbability(long n, Extended w, Prompter& prompter);
std::string ShapiroProbabilityText(long n, Extended w, const ShapiroWilkResult& result);

}  // namespace ondrel::normality
