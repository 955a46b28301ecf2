#include "anova/anova_engine.h"

#include <cmath>
#include <exception>

#include "anova/anova_messages.h"
#include "anova/error_terms.h"
#include "anova/least_squares_sums.h"
#include "anova/model_dialog_logic.h"
#include "anova/model_language.h"
#include "anova/sums_of_squares.h"
#include "anova/transformations.h"
#include "core/number_format.h"
#include "core/utf8.h"
#include "numerics/f_distribution.h"

namespace ondrel::anova {
namespace {

std::size_t U(int i) {
  return static_cast<std::size_t>(i);
}

const std::string kDashes(80, '-');

// The columns of a line's term, in the order the post-analyses expect (inner names,
// then outer names).
std::vector<std::size_t> ColumnsOf(const WorkingData& data, const std::vector<std::string>& names) {
  std::vector<std::size_t> cols;
  for (const auto& n : names) cols.push_back(static_cast<std::size_t>(data.ColumnOfName(n)));
  return cols;
}

// Kinds from the lines' texts, the last line ("Fim") being the residual.
void SetKinds(AnovaStore& store) {
  for (int j = 1; j < store.nfv; ++j) store.identifica_FV[U(j)] = KindOfLine(store.Line(j));
  if (store.nfv >= 1) store.identifica_FV[U(store.nfv)] = kErrorLine;
}

std::string SqText(Extended v, int width) {
  return (v > 1e9L || v < 1e-6L) ? FormatExponent(v, width) : FormatFixed(v, width, 6);
}

void RunPostAnalyses(AnovaStore& store, const WorkingData& data, const Response& response, int v,
                     int s, Report& report, Prompter& prompter, PostAnalysisRunner* runner,
                     const AnovaRunOptions& options) {
  if (runner == nullptr) return;
  for (int j = 1; j <= store.nfv; ++j) {
    if (IsErrorLineAt(store, j)) continue;
    const std::uint8_t kind = store.identifica_FV[U(j)];
    const Term term = ParseTerm(TermOfLine(store.Line(j)));
    const std::vector<std::string> names = term.AllNames();
    try {
      for (int k = 1; k <= store.Op_FV[U(j)][0]; ++k) {
        PostAnalysisRequest request{store,
                                    data,
                                    response,
                                    v,
                                    s,
                                    j,
                                    k,
                                    store.Op_FV[U(j)][U(k)],
                                    names,
                                    ColumnsOf(data, names),
                                    {},
                                    ErrorLineOf(store, j),
                                    report,
                                    prompter,
                                    options.decimalSeparator};
        if (kind == kFactorLine) {
          try {
            request.errorTerm = ErrorTermOfSlot(store, j, k);
            runner->RunFactorSlot(request);
          } catch (const std::exception&) {
            prompter.Error(kFactorSlotFaultMessage);
          }
        } else {
          request.errorTerm = ErrorTermOfSlot(store, j, k);
          runner->RunSplitSlot(request);
        }
      }
    } catch (const std::exception&) {
      prompter.Error(kBlankFieldsMessage);
    }
  }
}

}  // namespace

std::string AnalysedFileHeader(const std::string& fileName) {
  return "Arquivo analisado:\r\n\r\n" + fileName + "\r\n\r\n";
}

bool CheckModelNames(AnovaStore& store, const WorkingData& data, Prompter& prompter) {
  for (int j = 1; j < store.nfv; ++j) {
    const std::string& line = store.Line(j);
    const Term term = ParseTerm(TermOfLine(line));
    bool ok = !term.inner.empty() && (term.kind != Term::Kind::Nested || !term.outer.empty());
    // A name must be a field's whole name: a name that is only part of a longer
    // one has no column of its own.
    for (const auto& name : term.AllNames()) {
      if (data.ColumnOfName(name) < 0) ok = false;
    }
    if (!ok) {
      store.tem_erro = true;
      prompter.Warning(kNamesCheckMessage);
      return false;
    }
    if (term.inner.size() > static_cast<std::size_t>(kMaxTermFactors)) {
      store.tem_erro = true;
      prompter.Warning(TooManyFactorsMessage(line));
      return false;
    }
  }
  return true;
}

bool ComputeTable(AnovaStore& store, const WorkingData& data, const Response& response,
                  Prompter& prompter) {
  SetKinds(store);
  // Totals.
  if (response.Illegal()) {
    store.tem_erro = true;
    prompter.Warning(kIllegalTransformMessage);
    return false;
  }
  const std::size_t count = response.Count();
  if (count == 0) {
    // A table computed on "0.001 observations" would print numbers that mean
    // nothing: the variable is refused and nothing is computed for it.
    store.tem_erro = true;
    prompter.Warning(kNoDataMessage);
    return false;
  }
  store.med = response.Mean();
  store.n_obsg = static_cast<Extended>(count);
  const Extended c = static_cast<Extended>(count);
  // Σ(y − mean)², less the square of the residual sum of the deviations, which
  // corrects the rounding of the mean itself.
  Extended dev = 0, dev2 = 0;
  {
    const Extended mean = response.Mean();
    for (std::size_t r = 0; r < response.RecordCount(); ++r) {
      if (!response.Enters(r)) continue;
      const Extended d = response.Value(r) - mean;
      dev += d;
      dev2 += d * d;
    }
  }
  store.Total = Var_Q_Anava{};
  store.Total.sq = dev2 - dev * dev / c;
  store.Total.gl = static_cast<std::int32_t>(std::nearbyint(c)) - 1;
  store.Total.qm = (c - 1) != 0 ? store.Total.sq / (c - 1) : Extended{0};

  // Sources. The marginal formulas hold for balanced cells. Otherwise each line gets
  // the least-squares sum of squares it adds to the lines above it; where those are
  // the marginal ones anyway (one factor, nested terms), the marginal ones are kept.
  std::vector<SourceSums> sums;
  if (count > 0) {
    for (int q = 1; q < store.nfv; ++q) {
      sums.push_back(SumsOfSquares(data, response, ParseTerm(TermOfLine(store.Line(q)))));
    }
  }
  store.sequentialSums = false;
  store.leftOutRecords = response.RecordCount() - count;
  if (count > 0 && store.nfv > 1) {
    const ModelLayout layout = LayoutOf(store, data);
    const CellTable cells = data.Cells(layout.columns, response);
    if (!IsBalancedLayout(cells)) {
      std::vector<SourceSums> sequential = SequentialSums(cells, layout.terms);
      const Extended tolerance = 1e-10L * std::fabs(store.Total.sq);
      for (std::size_t i = 0; i < sums.size(); ++i) {
        if (sequential[i].gl != sums[i].gl ||
            std::fabs(sequential[i].sq - sums[i].sq) > tolerance) {
          store.sequentialSums = true;
        }
      }
      if (store.sequentialSums) sums = std::move(sequential);
    }
  }
  Extended sumSq = 0;
  long long sumGl = 0;
  for (int q = 1; q < store.nfv; ++q) {
    Var_Q_Anava& row = store.Tabela_ANAVA[U(q)];
    row = Var_Q_Anava{};
    if (count > 0) {
      row.sq = sums[U(q - 1)].sq;
      row.gl = static_cast<std::int32_t>(sums[U(q - 1)].gl);
    }
    row.qm = row.gl > 0 ? row.sq / row.gl : Extended{0};
    sumSq += row.sq;
    sumGl += row.gl;
  }
  // Residual.
  if (store.nfv >= 1) {
    Var_Q_Anava& res = store.Tabela_ANAVA[U(store.nfv)];
    res = Var_Q_Anava{};
    res.sq = store.Total.sq - sumSq;
    res.gl = static_cast<std::int32_t>(store.Total.gl - sumGl);
    res.qm = res.gl >= 1 ? res.sq / res.gl : Extended{0};
  }
  // F and probabilities.
  for (int i = 1; i <= store.nfv; ++i) {
    if (IsErrorLineAt(store, i)) continue;
    Var_Q_Anava& row = store.Tabela_ANAVA[U(i)];
    const Var_Q_Anava& e = store.Tabela_ANAVA[U(ErrorLineOf(store, i))];
    // Both mean squares 0 (constant data): 0/0 is no evidence at all, and the
    // 999999999 kept for a positive source over a null error would read as highly
    // significant.
    if (e.qm <= 0 && row.qm <= 0) {
      row.fUndefined = true;
      row.f = 0;
      row.prf = 1;
      continue;
    }
    row.f = e.qm > 0 ? row.qm / e.qm : Extended{999999999};
    if (row.f <= 0) row.f = 1e-11L;
    if (row.gl > 0 && e.gl > 0) {
      row.prf = FUpperTail(row.gl, e.gl, row.f, FTailMethod::kApproximateFromF100);
    } else {
      row.prf = 1e-6L;
    }
    if (row.prf < 0) row.prf = 1e-6L;
  }
  // Coefficients of variation: CV keeps the last.
  store.CV = 0;
  for (int k = 1; k <= store.num_erros; ++k) {
    const int e = ErrorLineNumbered(store, k);
    if (e == 0) continue;
    const Extended qm = store.Tabela_ANAVA[U(e)].qm;
    store.CV = (qm > 0 && store.med != 0) ? 100 * std::sqrt(qm) / store.med : Extended{0};
  }
  return true;
}

std::string TableReport(const AnovaStore& store, const std::string& variableName,
                        std::uint8_t transformation) {
  std::string out;
  out += kDashes + "\r\n\r\n" + " Variável analisada: " + variableName + "\r\n\r\n" +
         " Opção de transformação: " + TransformationReportName(transformation) + "\r\n\r\n" +
         kDashes + "\r\n\r\n\r\n" + std::string(21, ' ') + "TABELA DE ANÁLISE DE VARIÂNCIA" +
         "\r\n\r\n\r\n" + kDashes + "\r\n" + "FV                  " + " " + "  GL" + " " +
         "                SQ" + " " + "               QM" + " " + "       Fc " + "P(F>Fc)" +
         "\r\n" + kDashes + "\r\n";
  bool cut = false;
  for (int i = 1; i <= store.nfv; ++i) {
    const Var_Q_Anava& row = store.Tabela_ANAVA[U(i)];
    const bool error = IsErrorLineAt(store, i);
    std::string name;
    if (error) {
      name = store.num_erros > 1 ? "erro " + std::to_string(ErrorNumberOf(store, i)) : "erro  ";
    } else {
      name = store.Line(i);
      if (utf8::Length(name) > 20) {
        name = utf8::Left(name, 20);
        cut = true;
      }
    }
    std::string line = utf8::PadRight(name, 20) + " " + FormatInteger(row.gl, 4) + " " +
                       SqText(row.sq, 18) + " " + SqText(row.qm, 17);
    if (!error && row.fUndefined) {
      line += ' ';
      line += kUndefinedFText;
      line += ' ';
      line += kUndefinedPText;
    } else if (!error) {
      line += ' ';
      line += row.f > 1e7L ? FormatExponent(row.f, 10) : FormatFixed(row.f, 10, 3);
      line += ' ';
      line += FormatFixed(row.prf, 5, 4);
    }
    out += line + "\r\n";
  }
  out += kDashes + "\r\n";
  out += "Total corrigido     " + std::string(" ") + FormatInteger(store.Total.gl, 4) + " " +
         (store.Total.sq > 1e9L ? FormatExponent(store.Total.sq, 18)
                                : FormatFixed(store.Total.sq, 18, 6)) +
         "\r\n" + kDashes + "\r\n";
  for (int k = 1; k <= store.num_erros; ++k) {
    const int e = ErrorLineNumbered(store, k);
    const Extended qm = e == 0 ? Extended{0} : store.Tabela_ANAVA[U(e)].qm;
    const Extended cv = (qm > 0 && store.med != 0) ? 100 * std::sqrt(qm) / store.med : Extended{0};
    out +=
        (store.num_erros > 1 ? "CV " + std::to_string(k) + " (%) = " : std::string("CV  (%) = ")) +
        FormatFixed(cv, 18, 2) + "\r\n";
  }
  out += "Média geral: " + FormatFixed(store.med, 18, 7) +
         "      Número de observações: " + FormatFixed(store.n_obsg, 12, 0) + "\r\n" + kDashes +
         "\r\n";
  if (store.sequentialSums) out += UnbalancedNote(store.leftOutRecords) + "\r\n";
  out += "\r\n";
  if (cut) {
    out += "Obs. Codificações usadas para as FV do quadro de ANAVA\r\n" + kDashes + "\r\n";
    for (int i = 1; i <= store.nfv; ++i) out += std::to_string(i) + ": " + store.Line(i) + "\r\n";
    out += kDashes + "\r\n\r\n\r\n\r\n";
  }
  out += "\r\n\r\n\r\n";
  return out;
}

void RunAnova(AnovaStore& store, const Table& table, Report& report, Prompter& prompter,
              PostAnalysisRunner* runner, const AnovaRunOptions& options) {
  store.refusedResponses = 0;
  if (table.ColumnCount() > kMaxAnalysisFields) {
    store.tem_erro = true;
    prompter.Warning(kTooManyFieldsMessage);
    return;
  }
  if (store.nfv < 1 || store.nfv > kMaxSources ||
      store.LB_Anova.size() != static_cast<std::size_t>(store.nfv) || store.nva > kMaxResponses ||
      store.LB_VToA.size() < static_cast<std::size_t>(store.nva)) {
    store.tem_erro = true;
    prompter.Warning(kNamesCheckMessage);
    return;
  }
  if (store.ListBox_Variaveis.empty()) {
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
      store.ListBox_Variaveis.push_back(table.Name(c));
    }
  }
  SetKinds(store);
  const WorkingData data(table);
  if (!CheckModelNames(store, data, prompter)) return;

  // Every factor of the model: a record with a blank cell in any of them is left out.
  const std::vector<std::size_t> modelColumns = LayoutOf(store, data).columns;

  for (int v = 1; v <= store.nva; ++v) {
    const std::string& name = store.Response(v);
    const long column = data.ColumnOfName(name);
    if (column < 0 || !table.IsNumeric(static_cast<std::size_t>(column))) {
      prompter.Warning(column < 0 ? MissingResponseMessage(name) : kNotNumericResponseMessage);
      continue;
    }
    const int slots = TransformationSlots(store, v);
    bool stopped = false;
    bool refused = false;
    for (int s = 1; s <= slots; ++s) {
      const std::uint8_t code = TransformationOfSlot(store, v, s);
      const Response response =
          data.MakeResponse(static_cast<std::size_t>(column), code, modelColumns);
      if (s == 1 && response.LeftOutNotFinite() > 0) {
        prompter.Warning(NotFiniteResponseMessage(name, response.LeftOutNotFinite()));
      }
      if (s == 1 && response.LeftOutForBlankFactor() > 0) {
        prompter.Warning(BlankFactorMessage(response.LeftOutForBlankFactor()));
      }
      if (response.Count() == 0) {
        // No values: refused once, whatever the transformations.
        prompter.Warning(kNoDataMessage);
        refused = true;
        break;
      }
      // After an illegal value, the variable's later slots stop at their first value.
      if (stopped && response.Count() > 0) {
        prompter.Warning(kIllegalTransformMessage);
        continue;
      }
      try {
        if (!ComputeTable(store, data, response, prompter)) {
          stopped = true;
          continue;
        }
        report.Append(TableReport(store, name, code));
      } catch (const std::exception&) {
        prompter.Error(kBlankFieldsMessage);
      }
      RunPostAnalyses(store, data, response, v, s, report, prompter, runner, options);
    }
    store.tem_erro = false;
    if (refused) ++store.refusedResponses;
  }
}

}  // namespace ondrel::anova
