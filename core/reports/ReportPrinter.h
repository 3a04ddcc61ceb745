#pragma once

#include <QString>
#include <functional>

namespace lm {

class TAudit;
class TSchedule;

// The watermark printed at the top of every page.
enum class TWatermark { None = 0, Copy = 1, Draft = 2, Revised = 3, Final = 4 };

// One cell or total text about to be printed; a row event may change it.
struct TPrintCell
{
    const TSchedule *Schedule = nullptr;
    int Column = 0;            // schedule column index
    int Row = -1;              // schedule row of a detail line; -1 on a subtotal line
    // Level of a subtotal line: 0 the grand total, n the groups of the n-th
    // GroupBy key; -1 on a detail line.
    int SubtotalLevel = -1;
    bool SubtotalLabel = false; // the label cell of a subtotal line
    QString GroupValue;        // the value of the changing key, on a subtotal label
    QString Text;              // in: the text to print; out: what is printed
    bool Bold = false;         // out
};

using TRowEvent = std::function<void(TPrintCell &cell)>;

// What BeginReport is told.
struct TReportStart
{
    bool TextOutput = false;         // plain text at 17 characters and 6 lines per inch
    QString TextFile;                // the text file written when TextOutput
    bool PrintTaxpayerBlock = true;
    TAudit *Folder = nullptr;        // the taxpayer block's folder (none: no block)
    int AuditIndex = 0;              // whose audit fields the block shows
    TWatermark Watermark = TWatermark::None;
    bool PrintAnnotations = false;
    bool PrintRedlines = true;
    bool PrintComments = false;      // each schedule's comment under its heading
};

// Lays schedules out on pages, one after the other, into one report. The
// report generation fills report schedules and hands them here; the
// implementation is the report printer of the render library, and tests use
// a recording one.
class IReportPrinter
{
public:
    virtual ~IReportPrinter() = default;

    virtual void BeginReport(const TReportStart &start) = 0;
    // The scope heading shown in every page header.
    virtual void SetScopeText(const QString &text) = 0;
    // The tax type name of the current audit, or "All Taxes".
    virtual void SetAuditCaption(const QString &caption) = 0;
    // Which audit the taxpayer block shows from now on.
    virtual void SetAuditIndex(int index) = 0;
    // Prints one schedule as a report. Without detail rows only the subtotal
    // lines print. The schedule's print flags may be changed while printing
    // and are put back after.
    virtual void PrintSchedule(TSchedule &schedule, bool detailRows, const TRowEvent &rowEvent, bool everySubtotalLevel) = 0;
    // Page numbers start again at 1 and count their own total.
    virtual void NewReportNumber() = 0;
    // Closes the report; false when it could not be written.
    virtual bool EndReport() = 0;
    // Drops the report (abort).
    virtual void AbandonReport() = 0;
};

} // namespace lm
