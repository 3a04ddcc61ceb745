#pragma once

#include "reports/ReportPrinter.h"

#include <QString>
#include <QStringList>

namespace lm {

class TReportEngine;
class TSchedule;

// The report builders: each loads its template from the state system folder
// and fills a report schedule from the findings of the audit the engine
// computed last. Period p of the findings is row p + 1 of a per-period report;
// money columns hold extended values. A builder that gives false has nothing
// to print (its template could not be read, or no row belongs in it).

// The header of a report template (title, columns, keys, comment), found in
// the state system folder whatever the case of its name; a template missing
// there is fetched from the default tables first.
bool LoadReportTemplate(const QString &name, TSchedule &report);
// Column 2 of the group's Summary Groups row.
QString GroupDescription(TReportEngine &engine, int group);
// `title` + " for " + the group's description + " [" + its code + "]".
QString ExtendedTitle(const QString &title, TReportEngine &engine, int group);
// The keys of the findings whose summary group is `group`, in key list order.
QStringList KeysOfGroup(TReportEngine &engine, int group);
// How a report shows a key's rate on a date: a rate of 1 or more in the
// decimals of the key's rate column (2 more for a percentage column) and a
// blank, a smaller one as a percentage with two decimals fewer and "%". A code
// taxed by brackets has no single rate: empty.
QString RateText(const QString &taxType, const QString &key, double date);
// "Audit: " + audit name + CR LF + "Adjustment Schedules: " + the files used, without extensions.
QString BillingComment(TReportEngine &engine);

// A column no grid has shown yet has no display width, which is what the
// printer lays columns out by: it gets the width the grid would give it, its
// characters (or its longest heading line) and two more, at 7 pixels a
// character of the schedule's editor font (8 points when it has none).
void SetPrintWidths(TSchedule &report);

bool BuildLocationSummary(TReportEngine &engine, TSchedule &report);
bool BuildBillingSummary(TReportEngine &engine, TSchedule &report);

enum class TBillingKind { BillingSheet, ProcessingDocument };
// "Billing Sheet" ("Billing.atf") or "Processing Document" ("Processing.atf") of one group.
bool BuildBillingSheet(TReportEngine &engine, int group, TBillingKind kind, TSchedule &report);

// One copy of the group's Tax Detail: the keys from `firstKey` on, three to a
// copy. `nextKey` becomes where the next copy starts, -1 after the last copy,
// which alone holds the group's tax.
bool BuildTaxDetail(TReportEngine &engine, int group, int firstKey, TSchedule &report, int &nextKey);
bool BuildInterestDetail(TReportEngine &engine, int group, TSchedule &report);
bool BuildPenaltyDetail(TReportEngine &engine, int group, TSchedule &report);
bool BuildCombinedSummary(TReportEngine &engine, int group, TSchedule &report);

// The rows of a schedule used (a file of the audit folder) that belong to the
// group, numbered by period and grouped by period and rate category; false when none do.
bool BuildFormattedSchedule(TReportEngine &engine, const QString &file, int group, TSchedule &report);
// The row event of a Formatted Schedule: a period group's total is labelled
// with the period end as "MMM YYYY", and a category group's also with " - " and
// the heading of the category's rate column; check boxes print blank on totals.
TRowEvent FormattedScheduleEvent(TReportEngine &engine);

bool BuildFilingDetailReport(TReportEngine &engine, TSchedule &report);
// One copy of the Schedule Summary of schedule used `schedule` (its index in
// "Schedules Used"): the keys from `firstKey` on, as many as fit; the last copy
// adds their total. `nextKey` as for the Tax Detail.
bool BuildScheduleSummary(TReportEngine &engine, int schedule, int firstKey, TSchedule &report, int &nextKey);
// The schedule as the findings read it: with a "Seq#" column numbering its rows
// when it has room for one, no group-by keys.
bool LoadRawSchedule(TReportEngine &engine, const QString &file, TSchedule &report);

} // namespace lm
