#pragma once

#include <QString>
#include <cstdint>

namespace lm {

enum TColumnType : uint8_t {
    ctText = 0,
    ctDate = 1,
    ctNumeric = 2,
    ctCheckBox = 3,
    ctNone = 4, // a position beyond the last column
};

// The role of a column in the audit computation.
enum TColumnSignificance : uint8_t {
    csNone = 0,
    csTaxCode = 1,
    csTransactionDate = 2,
    csTaxCategory = 3,
    csAExempt = 4,
    csBExempt = 5,
    csCExempt = 6,
    csDExempt = 7,
    csTaxMeasure = 8,
    csTaxCredit = 9,
    csAdjInterest = 10,
    csAdjPenalty = 11,
    csAdjTax = 12,
    csLookupKey = 13,
    csContested = 14,
    csLocationID = 15,
};
constexpr int kSignificanceCount = 16;

// "None", "Tax Code", … as listed to the user; empty beyond the last.
QString SignificanceName(int significance);
// Tax Code, Tax Category and None may stand on any number of columns; every
// other significance on one column at most.
bool IsSingleColumnSignificance(int significance);

enum TJustification : uint8_t { jLeft = 0, jRight = 1, jCenter = 2 };

// Pads a text with blanks to `width` characters where the justification puts
// it; a text of that width or wider comes back as it is.
QString PadToWidth(const QString &text, int width, int justification);

// One column definition: the 115-byte record of the schedule file.
struct TColumnDef
{
    static constexpr int kRecordSize = 115;
    static constexpr int kMaxHeading = 30;
    static constexpr int kMaxFormulaPart1 = 30;
    static constexpr int kMaxFormulaPart2 = 11;
    static constexpr int kMaxFormula = kMaxFormulaPart1 + kMaxFormulaPart2;
    static constexpr int kMaxDateFormat = 15;

    uint8_t DataType = ctText;
    QString Heading;
    uint8_t Significance = csNone;
    uint8_t Justification = jLeft;
    uint16_t StorageSize = 0;
    uint16_t Width = 0;
    uint16_t Reserved1 = 0;
    uint8_t Decimals = 0;
    bool NoPrint = false;
    QString FormulaPart1;
    bool ReadOnly = false;
    QString DateFormat;
    uint16_t DisplayWidth = 0;
    bool NoAutoComplete = false;
    QString FormulaPart2;
    bool UseCommas = false;
    bool AutoIncrement = false;
    bool Separator = false;
    bool ShowTotal = false;
    bool HideIfZero = false;
    bool Hidden = false;
    bool PrintIfEmpty = false;
    bool RoundValue = false;
    bool Percent = false;
    uint8_t Reserved2 = 0;

    // FormulaPart1 + FormulaPart2, each trimmed, upper case.
    QString Formula() const;
    // Trims and upper-cases; the first 30 characters go to FormulaPart1, the next 11 to FormulaPart2.
    void SetFormula(const QString &text);

    // Bytes a cell of this definition takes in a row record.
    static uint16_t StorageSizeFor(uint8_t dataType, uint16_t width);

    // The 115-byte record; strings are Windows-1252 and cut to their fields.
    void ReadRecord(const uint8_t *record);
    void WriteRecord(uint8_t *record) const;
};

} // namespace lm
