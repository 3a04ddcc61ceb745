/*
 * Reads and writes the 115-byte column record of schedule files. It also holds small column
 * helpers: significance names, padding text to a width, which significances may repeat, and the
 * formula split over two stored fields. The record uses fixed offsets, and each string field spans
 * its maximum plus one byte.
 */
#include "schedule/ColumnDef.h"

#include "common/AsciiCase.h"
#include "schedule/ShortString.h"

#include <cstring>

namespace lm {

namespace {

const char *const kSignificanceNames[kSignificanceCount] = {
    "None",       "Tax Code",   "Transaction Date", "Tax Category", "A-Exempt",     "B-Exempt",
    "C-Exempt",   "D-Exempt",   "Tax Measure",      "Tax Credit",   "Adj Interest", "Adj Penalty",
    "Adj Tax",    "Lookup Key", "Contested",        "Location ID"};

// Two bytes, low byte first.
uint16_t ReadU16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }

void WriteU16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v & 0xFF);
    p[1] = uint8_t(v >> 8);
}

} // namespace

QString SignificanceName(int significance)
{
    if (significance < 0 || significance >= kSignificanceCount)
        return QString();
    return QString::fromLatin1(kSignificanceNames[significance]);
}

QString PadToWidth(const QString &text, int width, int justification)
{
    // Centering puts the odd blank on the right: 'abc' at width 8 gets 2 blanks before and 3
    // after.
    const int pad = width - int(text.size());
    if (pad <= 0)
        return text;
    switch (justification) {
    case jRight:
        return QString(pad, u' ') + text;
    case jCenter:
        return QString(pad / 2, u' ') + text + QString(pad - pad / 2, u' ');
    default:
        return text + QString(pad, u' ');
    }
}

bool IsSingleColumnSignificance(int significance)
{
    return significance != csNone && significance != csTaxCode && significance != csTaxCategory;
}

QString TColumnDef::Formula() const
{
    return AsciiUpper(FormulaPart1.trimmed() + FormulaPart2.trimmed());
}

void TColumnDef::SetFormula(const QString &text)
{
    // Text past the 41 characters of the two parts is dropped; Formula() joins the parts again.
    const QString formula = AsciiUpper(text.trimmed());
    FormulaPart1 = formula.left(kMaxFormulaPart1);
    FormulaPart2 = formula.mid(kMaxFormulaPart1, kMaxFormulaPart2);
}

uint16_t TColumnDef::StorageSizeFor(uint8_t dataType, uint16_t width)
{
    // Dates take 8 bytes, numbers 10, check boxes 1, and every other type its width plus one byte.
    switch (dataType) {
    case ctDate:
        return 8;
    case ctNumeric:
        return 10;
    case ctCheckBox:
        return 1;
    default:
        return uint16_t(width + 1);
    }
}

void TColumnDef::ReadRecord(const uint8_t *r)
{
    // The offsets are fixed by the record layout: heading at 1, formula parts at 42 and 93, date
    // format at 74 and flags from 105 to 113. The layout must match WriteRecord byte for byte.
    DataType = r[0];
    Heading = ReadShortString(r + 1, kMaxHeading);
    Significance = r[32];
    Justification = r[33];
    StorageSize = ReadU16(r + 34);
    Width = ReadU16(r + 36);
    Reserved1 = ReadU16(r + 38);
    Decimals = r[40];
    NoPrint = r[41] != 0;
    FormulaPart1 = ReadShortString(r + 42, kMaxFormulaPart1);
    ReadOnly = r[73] != 0;
    DateFormat = ReadShortString(r + 74, kMaxDateFormat);
    DisplayWidth = ReadU16(r + 90);
    NoAutoComplete = r[92] != 0;
    FormulaPart2 = ReadShortString(r + 93, kMaxFormulaPart2);
    UseCommas = r[105] != 0;
    AutoIncrement = r[106] != 0;
    Separator = r[107] != 0;
    ShowTotal = r[108] != 0;
    HideIfZero = r[109] != 0;
    Hidden = r[110] != 0;
    PrintIfEmpty = r[111] != 0;
    RoundValue = r[112] != 0;
    Percent = r[113] != 0;
    Reserved2 = r[114];
}

void TColumnDef::WriteRecord(uint8_t *r) const
{
    // Zeroing first leaves every byte that is not written, such as string padding, as 0 in the
    // file.
    std::memset(r, 0, kRecordSize);
    r[0] = DataType;
    WriteShortString(r + 1, kMaxHeading, Heading);
    r[32] = Significance;
    r[33] = Justification;
    WriteU16(r + 34, StorageSize);
    WriteU16(r + 36, Width);
    WriteU16(r + 38, Reserved1);
    r[40] = Decimals;
    r[41] = NoPrint;
    WriteShortString(r + 42, kMaxFormulaPart1, FormulaPart1);
    r[73] = ReadOnly;
    WriteShortString(r + 74, kMaxDateFormat, DateFormat);
    WriteU16(r + 90, DisplayWidth);
    r[92] = NoAutoComplete;
    WriteShortString(r + 93, kMaxFormulaPart2, FormulaPart2);
    r[105] = UseCommas;
    r[106] = AutoIncrement;
    r[107] = Separator;
    r[108] = ShowTotal;
    r[109] = HideIfZero;
    r[110] = Hidden;
    r[111] = PrintIfEmpty;
    r[112] = RoundValue;
    r[113] = Percent;
    r[114] = Reserved2;
}

} // namespace lm
