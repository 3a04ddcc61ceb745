#include "findings/TaxComputation.h"

namespace lm {

int TaxCodeRow(const QString &, const QString &) { return 0; }
int RateColumnOfKey(const QString &) { return 0; }
void ClearTaxCodeCache() {}
long double TaxRate(const QString &, const QString &, double) { return 0; }
long double ComputeTax(const QString &, const QString &, long double, double) { return 0; }

} // namespace lm
