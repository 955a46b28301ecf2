#pragma once

// Messages of the engine, shown through the prompter.

#include <cstddef>
#include <string>

namespace ondrel::anova {

inline constexpr const char* kTooManyFieldsMessage =
    "Ondrel não suporta arquivos com mais de 60 colunas\rPara fins de análise de variância!\r"
    "Quebre seu arquivo em dois, ou mais arquivos com parte das variáveis!";
inline constexpr const char* kNoDataMessage =
    "A variável em questão não possuí\rdados digitados no arquivo de dados!";
inline constexpr const char* kBlankFieldsMessage = "Arquivo com prováveis campos em branco!";
inline constexpr const char* kFactorSlotFaultMessage =
    "Algum problema foi detectado com os seus dados!\rIsso pode causar erros (somas de "
    "quadrados negativas), na ANAVA!";
inline constexpr const char* kNotNumericResponseMessage =
    "Esta variável não é numérica, e \rnão pode ser analisada!";

// The F and P(F>Fc) columns of a source whose F is 0/0 (10 and 5 characters).
inline constexpr const char* kUndefinedFText = "indefinido";
inline constexpr const char* kUndefinedPText = "  -  ";

// The lines under a table that say why a row's F and P(F>Fc) are not defined: the
// row has no degrees of freedom, its error has none (and no mean test runs against
// it), or both mean squares are 0.
std::string NoSourceDfNote(const std::string& row);
std::string NoErrorDfNote(const std::string& row, const std::string& errorName);
std::string ZeroOverZeroNote(const std::string& row);

// A term with more factors than the inclusion-exclusion handles.
std::string TooManyFactorsMessage(const std::string& line);
// A model longer than an analysis holds.
std::string TooManyLinesMessage();
// A response that names no field.
std::string MissingResponseMessage(const std::string& name);
// Records left out because a factor cell of the model was blank.
std::string BlankFactorMessage(std::size_t records);
// The line under a table of sequential sums of squares (unbalanced cells).
std::string UnbalancedNote(std::size_t leftOutRecords);
// The same line when every cell is complete and equal, but the model's lines are not
// orthogonal (a combination absent, or a line that holds others).
std::string NonOrthogonalNote();
// Records left out because the response was NaN or infinite.
std::string NotFiniteResponseMessage(const std::string& name, std::size_t records);

// The covariate of an analysis of covariance that cannot be used: no field of that
// name, not numeric, a factor of the model or the response itself, or a model with
// error lines of its own (the covariate would need a regression in every stratum).
std::string MissingCovariateMessage(const std::string& name);
std::string NotNumericCovariateMessage(const std::string& name);
std::string CovariateInModelMessage(const std::string& name);
std::string CovariateIsResponseMessage(const std::string& name);
inline constexpr const char* kCovariateErrorLinesMessage =
    "A análise de covariância usa só o resíduo como erro:\rtire do modelo as linhas de erro "
    "(erro=...) ou a covariável!";
inline constexpr const char* kCovariateChecksMessage =
    "Com covariável, os pressupostos e o perfil de Box-Cox\rnão são calculados (o modelo deles "
    "não tem a covariável)!";
// A group of experiments whose field is no field, or asked with a covariate; and the
// checks it does not run.
std::string MissingExperimentMessage(const std::string& name);
inline constexpr const char* kExperimentCovariateMessage =
    "A análise conjunta de experimentos não aceita covariável!";
inline constexpr const char* kExperimentChecksMessage =
    "Na análise conjunta de experimentos, os pressupostos não são calculados!";
// Records left out because their covariate was blank or not a finite number.
std::string BlankCovariateMessage(const std::string& name, std::size_t records);
// Why the least-squares means cannot be computed.
std::string NoLeastSquaresMessage(const std::string& reason);

}  // namespace ondrel::anova
