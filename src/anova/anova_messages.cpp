/*
 * Builds the Portuguese messages and table notes from their arguments and the model limits. The
 * functions share no state and need no order of calls; deciding that a condition holds is the
 * caller's part. A bare \r separates the lines of a message, while the three "Obs." notes end in
 * \r\n because TableReport joins them one after another. UnbalancedNote and NonOrthogonalNote
 * carry no line end: TableReport adds it.
 */
#include "anova/anova_messages.h"

#include "anova/anova_request.h"

namespace ondrel::anova {

std::string TooManyFactorsMessage(const std::string& line) {
  return "Erro: mais de " + std::to_string(kMaxTermFactors) + " fatores em, \r" + line + "!";
}

std::string TooManyLinesMessage() {
  // The residual takes one of the kMaxSources places, so with 200 the text gives 199 as the limit
  // for typed lines.
  return "Erro: o modelo tem mais de " + std::to_string(kMaxSources - 1) + " fontes de variação!";
}

std::string MissingResponseMessage(const std::string& name) {
  return "A variável " + name + " não existe no arquivo!";
}

std::string BlankFactorMessage(std::size_t records) {
  // Only a count of exactly 1 takes the singular; noun and verb change together, so each branch
  // holds the whole phrase.
  return std::to_string(records) +
         (records == 1 ? " registro com campo em branco nos fatores do modelo foi deixado"
                       : " registros com campos em branco nos fatores do modelo foram deixados") +
         "\rde fora da análise!";
}

std::string UnbalancedNote(std::size_t leftOutRecords) {
  return "Dados desbalanceados: somas de quadrados sequenciais (cada linha ajustada às "
         "anteriores); registros omitidos por células em branco: " +
         std::to_string(leftOutRecords);
}

std::string NonOrthogonalNote() {
  return "Somas de quadrados sequenciais (cada linha ajustada às anteriores): as linhas do "
         "modelo não são ortogonais (combinações ausentes ou linhas que contêm outras)";
}

std::string NotFiniteResponseMessage(const std::string& name, std::size_t records) {
  // The name stands between noun and verb, so the count is tested twice; both tests must agree or
  // the sentence mixes singular and plural.
  return std::to_string(records) +
         (records == 1 ? " registro com valor não finito (NaN ou infinito) na variável "
                       : " registros com valores não finitos (NaN ou infinito) na variável ") +
         name + (records == 1 ? " foi deixado" : " foram deixados") + "\rde fora da análise!";
}

std::string NoSourceDfNote(const std::string& row) {
  return "Obs. " + row + ": sem graus de liberdade; Fc e P(F>Fc) indefinidos.\r\n";
}

std::string NoErrorDfNote(const std::string& row, const std::string& errorName) {
  // The five spaces after the line break align the continuation with the text that follows "Obs.
  // ".
  return "Obs. " + row + ": o erro (" + errorName +
         ") não tem graus de liberdade; Fc e P(F>Fc)\r\n     indefinidos, e nenhum teste de "
         "médias é feito contra esse erro.\r\n";
}

std::string ZeroOverZeroNote(const std::string& row) {
  return "Obs. " + row + ": quadrados médios da FV e do erro nulos (0/0); Fc e P(F>Fc) " +
         "indefinidos.\r\n";
}

std::string MissingCovariateMessage(const std::string& name) {
  return "A covariável " + name + " não existe no arquivo!";
}

std::string NotNumericCovariateMessage(const std::string& name) {
  return "A covariável " + name + " não é numérica, e \rnão pode ser usada!";
}

std::string CovariateInModelMessage(const std::string& name) {
  return "A covariável " + name + " é também um fator do modelo!";
}

std::string CovariateIsResponseMessage(const std::string& name) {
  return "A covariável " + name + " é também uma variável resposta!";
}

std::string MissingExperimentMessage(const std::string& name) {
  return "O campo dos experimentos, " + name + ", não existe no arquivo!";
}

std::string BlankCovariateMessage(const std::string& name, std::size_t records) {
  return std::to_string(records) +
         (records == 1 ? " registro sem valor da covariável "
                       : " registros sem valor da covariável ") +
         name + (records == 1 ? " foi deixado" : " foram deixados") + "\rde fora da análise!";
}

std::string NoLeastSquaresMessage(const std::string& reason) {
  // The reason continues the sentence, so it must read on from "Médias ajustadas" and bring no
  // final punctuation.
  return "Médias ajustadas " + reason + "!";
}

}  // namespace ondrel::anova
