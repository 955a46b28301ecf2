/*
 * Keeps the refusal messages as constants in one place, so that a comparison or a change of
 * wording touches a single definition. The first four come from the request check, and the others
 * speak of the data left after incomplete records are dropped.
 */
#pragma once

namespace ondrel::nonparametric {

// The texts both front ends show, to the byte. A "\r" is a line break in a window and
// on a terminal.
inline constexpr const char* kNoTableMessage =
    "Você precisa associar um arquivo e uma variável antes.";
inline constexpr const char* kTextResponseMessage =
    "A resposta deve ser uma variável numérica: os postos ordenam números.";
// Covers any two of the chosen columns being the same; without a block column only the class and
// the response are compared.
inline constexpr const char* kSameColumnMessage =
    "A classificação, a resposta e os blocos devem ser variáveis diferentes.";
// A level that is NaN gets this message too.
inline constexpr const char* kAlphaMessage =
    "Nível de significância: digite um número maior que 0 e menor que 1 (\".\" ou \",\" "
    "decimal).";
inline constexpr const char* kNoRecordsMessage =
    "Nenhum registro tem a classificação e a resposta preenchidas.";
inline constexpr const char* kNoBlockRecordsMessage =
    "Nenhum registro tem a classificação, os blocos e a resposta preenchidos.";
inline constexpr const char* kOneLevelMessage =
    "A classificação tem um só tratamento com valores: o teste compara dois ou mais "
    "tratamentos.";
inline constexpr const char* kOneBlockMessage =
    "Há um só bloco com valores: o teste de Friedman precisa de dois ou mais blocos.";
inline constexpr const char* kAllEqualMessage =
    "Todos os valores da resposta são iguais: não há postos a comparar.";
inline constexpr const char* kNoVariationInBlocksMessage =
    "A resposta não varia dentro de nenhum bloco: não há postos a comparar.";

}  // namespace ondrel::nonparametric
