#include "findings/Interest.h"

#include "findings/FindingsState.h"

#include <QFile>

namespace lm {

TInterestSettings TInterestSettings::Current(const QString &) { return {}; }
TInterestCalculation::TInterestCalculation() = default;
TInterestCalculation::~TInterestCalculation() = default;
bool TInterestCalculation::LoadRateTable() { return false; }
void TInterestCalculation::UseRatesOfGroup(const QString &, const QString &) {}
long double TInterestCalculation::InterestRateOn(const QString &, long double, double) const { return 0; }
bool TInterestCalculation::LoadDetailSchedule() { return false; }
bool TInterestCalculation::OpenInterestDetailText(const QString &, bool) { return false; }
long double TInterestCalculation::ComputeInterest(bool, const QString &, bool, long double, double, double) { return 0; }
void TInterestCalculation::CalculateInterest(TFindingsState &, const std::vector<double> &, const QString &, double) {}
void TInterestCalculation::CalculateInterestByRatio(TFindingsState &, long double) {}

} // namespace lm
