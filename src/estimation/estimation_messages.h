/*
 * Holds the fixed Portuguese texts that the input checks hand to the prompter when they refuse a
 * form. Single-sample estimation uses one text per field, so several can be shown in turn, while
 * proportions, differences and the tests use one text for the whole form.
 */
#pragma once

// The messages the estimation and test dialogs show, for both front ends.
namespace ondrel::estimation::messages {

inline constexpr const char* kStatistic = "Valor inválido para a estatística amostral";
inline constexpr const char* kSampleSize = "Valor inválido para o tamanho da amostra";
inline constexpr const char* kLevel = "Valor inválido para o nível de significância";
inline constexpr const char* kSampleVariance = "Valor inválido para a variância amostral";
inline constexpr const char* kCvRange = "Valor do CV deve estar entre 0 e 1";
inline constexpr const char* kProportion =
    "Valores inválidos de y e/ou n e/ou nível de significância!";
// The difference of means is refused with the test's message.
inline constexpr const char* kDifference = "Valores inválidos de médias, variâncias, n1, n2...";

// Each of the tests refuses with a single message, whichever field was wrong.
inline constexpr const char* kTestMean = "Valores inválidos de médias, n, variâncias...";
inline constexpr const char* kTestProportion = "Valores inválidos de y, n...";
inline constexpr const char* kTestVariance = "Valores inválidos da variância, n...";
// An alias, so estimation and test of a difference cannot drift apart in wording.
inline constexpr const char* kTestDifference = kDifference;

inline constexpr const char* kTooFewRecords = "O valor deve n ser > 1";
inline constexpr const char* kMoreThanTwoLevels =
    "Variável classificatória com mais de dois níveis";
inline constexpr const char* kInsufficientSamples = "Amostras insuficientes";

}  // namespace ondrel::estimation::messages
