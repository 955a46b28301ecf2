#pragma once

#include <string>
#include <vector>

#include "designs/design_request.h"

namespace ondrel::designs {

// The model lines of the analysis of variance of a DIC or DBC plan, in the model
// language of the Anava dialog (the residual line "Fim" is added by the dialog):
// the block line (DBC), the terms of the plot factors, the whole-plot error when
// there are subplot factors, then every term holding a subplot factor. Terms of one
// size come together, in the order the factors were defined.
//
// A DBC split plot with two or more plot factors has a whole-plot error made of
// several block interactions, which one error line cannot name: no lines are
// returned for it.
std::vector<std::string> BlockDesignModel(const BlockDesignRequest& request);

}  // namespace ondrel::designs
