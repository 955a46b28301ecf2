/*
 * Builds the Portuguese report sentence for left-out records, choosing singular wording for
 * exactly 1 and plural for other counts, 0 included.
 */
#include "table/analysed_values.h"

namespace ondrel {

std::string NotFiniteLeftOutLine(std::size_t records, const std::string& column) {
  const bool one = records == 1;
  return std::to_string(records) +
         (one ? " registro com valor não finito (NaN ou infinito) na variável "
              : " registros com valores não finitos (NaN ou infinito) na variável ") +
         column + (one ? " foi deixado" : " foram deixados") + " de fora da análise.\r\n";
}

}  // namespace ondrel
