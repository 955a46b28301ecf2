#pragma once

namespace ondrel::kernel {

// The texts both front ends show, to the byte.
inline constexpr const char* kNoTableMessage =
    "Você precisa associar um arquivo e uma variável antes.";
// A text column is refused: analysing made-up numbers in its place would print a
// density of nothing the user measured.
inline constexpr const char* kTextColumnMessage =
    "Erro: variável alfanumérico \rEscolha uma variável numérica.";
inline constexpr const char* kNoValuesMessage =
    "A variável escolhida não tem valores numéricos preenchidos.";
inline constexpr const char* kBadBandwidthMessage = "Erro na especificação de h";
// A rule gives h = 0 when the values do not spread (all equal, or the quartiles equal
// for h4); the estimate would divide by zero.
inline constexpr const char* kZeroBandwidthMessage =
    "A regra escolhida deu h = 0 (os valores não variam o bastante).\r"
    "Escolha outra regra ou digite um h positivo.";
inline constexpr const char* kTinyBandwidthMessage =
    "h é pequeno demais para a grandeza dos valores: os pontos do gráfico não se distinguem.\r"
    "Digite um h maior ou escolha outra regra.";
inline constexpr const char* kNotFiniteEstimateMessage =
    "h é pequeno demais: a densidade estimada não é um número finito.\r"
    "Digite um h maior ou escolha outra regra.";
inline constexpr const char* kFewPointsMessage =
    "Número de pontos do gráfico deve ser superior a 10";
inline constexpr const char* kManyPointsMessage =
    "Número de pontos do gráfico deve ser no máximo 100000";
inline constexpr const char* kFewPointsReset = "250";
inline constexpr const char* kUseTypedBandwidthQuestion = "Vai utilizar h da janela de edição?";
inline constexpr const char* kReportQuestion =
    "Deseja obter o relatório com os dados originais e as estimativas de Kernel?";
inline constexpr const char* kGradientStartPrompt = "Escolha a cor inicial do gradiente";
inline constexpr const char* kGradientEndPrompt = "Escolha a cor final do gradiente";
inline constexpr const char* kSaveFormatQuestion =
    "Para salvar no formato PNG clique em Sim - para SVG clique em Não";

inline constexpr int kMinPoints = 11;
inline constexpr int kMaxPoints = 100000;
inline constexpr int kDefaultPoints = 200;

}  // namespace ondrel::kernel
