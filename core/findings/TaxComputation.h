#pragma once

#include <QString>

namespace lm {

class TSchedule;

// The key under which an entry check looks a typed code up: the code padded or
// cut to five characters, then the rate category. (The findings pad without
// cutting: a longer code stays whole in their key list.)
QString TaxKeyOf(const QString &code, QChar category);
// The last column with the Tax Category significance; 0 when there is none.
int TaxCategoryColumn(const TSchedule &schedule);
// The rate category of a row: the first letter, upper-cased, of its Tax
// Category cell (column `categoryCol`) when that is not blank, else `fallback`.
QChar RowRateCategory(const TSchedule &schedule, int categoryCol, int row, QChar fallback);

// The tax of a tax key on the program's Tax Rates table: the rate in force on a
// date is the one on the latest row of the code dated on or before it. The tax
// type is the code of Audit Types column 1 ("ST"), compared with the table's
// "Tax Type" column when it has one.

// The Tax Rates row found for a key's code (its last row), cached until
// ClearTaxCodeCache; 0 when the code has none.
int TaxCodeRow(const QString &taxType, const QString &key);
// The rate column of a key's category: with fewer than two categories (or a
// key without one) the last rate column; 0 when the category has none.
int RateColumnOfKey(const QString &key);
// Forgets the cached rows; every audit starts with it, and a reload of the
// system tables clears it too.
void ClearTaxCodeCache();

// The rate of the key on the date as a fraction; 0 when the code, its category
// or a row in force is missing. -1 marks a code taxed through its bracket table.
long double TaxRate(const QString &taxType, const QString &key, double date);
// measure × rate to the cent, or the bracket table's tax for a rate of -1.
long double ComputeTax(const QString &taxType, const QString &key, long double measure, double date);
// Whether the bracket table of the key's code can be read: it is loaded once
// for the program run (until the system tables are loaded again), and only a
// bare file name of the state system folder is ever opened.
bool HasBracketTable(const QString &key);

} // namespace lm
