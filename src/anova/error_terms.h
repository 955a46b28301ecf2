#pragma once

// Error terms: which error line serves a source, and the complex variance of an
// option slot.

#include "anova/anova_store.h"

namespace ondrel::anova {

// True for line i when it is an error line (its kind is 4, or it is the last line).
bool IsErrorLineAt(const AnovaStore& store, int i);

// The first error line at or below line j (the residual "Fim", line nfv, is the
// last error line).
int ErrorLineOf(const AnovaStore& store, int j);

// Number (1..num_erros) of error line i among the error lines, in model order.
int ErrorNumberOf(const AnovaStore& store, int i);

// Line of the error line numbered n (1..num_erros), or 0 when there is none.
int ErrorLineNumbered(const AnovaStore& store, int n);

// The complex variance VC = (QMEa + b·QMEb)/k with Satterthwaite's degrees of
// freedom n* = (QMEa + b·QMEb)² / (QMEa²/νa + (b·QMEb)²/νb): qm = VC, gl = n*
// rounded, sq = (n* rounded)·VC. Throws RuntimeFault when the option names no
// error line or cannot be computed (k = 0, no degrees of freedom).
Var_Q_Anava ComplexVariance(const AnovaStore& store, const VarCompOption& option);

// The error term of option slot k of line j: the complex variance when the slot's
// is active, else gl, sq and qm of the first error line at or below j.
Var_Q_Anava ErrorTermOfSlot(const AnovaStore& store, int j, int k);

}  // namespace ondrel::anova
