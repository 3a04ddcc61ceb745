#include "findings/Penalties.h"

namespace lm {

long double EvaluatePenaltyFormula(const QString &, const TPenaltyOperands &, TFindingsMessages *) { return 0; }
int MonthsUntil(double, double) { return 0; }
void CalculatePenalties(TFindingsState &, const TPenaltyInputs &) {}
void ProrateContestedPenalties(TFindingsState &, int) {}

} // namespace lm
