#pragma once

#include "schedule/ColumnDef.h"

#include <QString>
#include <QStringList>

namespace lm {

// The format panel the Column Properties dialog shows for a column type.
enum class TFormatPanel { Text, Date, Numeric, CheckBox };

// The values of every control of the Column Properties dialog, and the rules
// that turn a column definition into them and back. The dialog only shows
// these values; the rules live here so that they can be checked without a window.
struct TColumnDefForm
{
    static constexpr int kHeadingLength = TColumnDef::kMaxHeading;
    static constexpr int kTextWidthLength = 3;
    static constexpr int kNumericWidthLength = 2;
    static constexpr int kDecimalsLength = 1;
    static constexpr int kFormulaLength = TColumnDef::kMaxFormula;

    int DataType = ctText;     // " Column Type ": 0 Text, 1 Date, 2 Numeric, 3 Check Box
    QString Heading;
    int Significance = csNone; // 0..15
    int Justification = jLeft; // 0 Left, 1 Right, 2 Center
    QString TextWidth;         // " Text Format " width box
    int DateFormatIndex = 0;   // into DateFormats()
    QString NumericWidth;      // " Numeric Format " width box
    QString Decimals;
    bool UseCommas = false;
    bool AutoIncrement = false;
    bool Total = false;
    bool HideIfZero = false;
    bool Percent = false;
    bool RoundValue = false;
    bool ShowTotalCount = false; // " Checkbox Format "
    QString Formula;
    bool ReadOnly = false;
    bool Prints = true;
    bool NoAutoComplete = false;
    bool Separator = false;
    bool Hidden = false;
    bool PrintIfEmpty = false;

    // The twelve formats of the " Date Format " panel, in their order.
    static const QStringList &DateFormats();
    static TFormatPanel PanelFor(int dataType);
    static bool FormulaVisibleFor(int dataType) { return dataType != ctText; }
    // The justification a change to this type selects.
    static int JustificationFor(int dataType);

    static TColumnDefForm FromDef(const TColumnDef &def);

    // A type radio was clicked: the justification follows a changed type.
    void ChangeType(int dataType);
    // What the edit boxes keep of typed text.
    void SetHeading(const QString &text) { Heading = text.left(kHeadingLength); }
    void SetFormula(const QString &text) { Formula = text.left(kFormulaLength); }

    // The edited copy of `original`: every field the dialog shows from its
    // control, the others as they were. False with `error` set when a width or
    // decimals box does not hold a whole number, or a width is 0.
    bool ToDef(const TColumnDef &original, TColumnDef &def, QString &error) const;
};

} // namespace lm
