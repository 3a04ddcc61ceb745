/*
 * Prints the four-line taxpayer block that heads report pages, and the taxpayer information sheet
 * as a report of its own. The block takes taxpayer fields from the folder and audit fields from
 * the audit at m_auditIndex. Each of its lines also carries a label and a value taken from one row
 * of the report identification table. The sheet runs a whole report by itself: BeginReport, plain
 * mode and narrower side margins, BeginDocument and StartPage, then headings and rows of fields
 * for the taxpayer, each audit and the notes, and finally EndReport. Each heading and row asks
 * EnsureRoom for its height before printing.
 */
#include "ReportPrinter.h"

#include "audit/Audit.h"
#include "common/Dates.h"
#include "shell/Customization.h"
#include "shell/ReportIdentification.h"
#include "shell/States.h"

#include <algorithm>

namespace lm {

namespace {

// Font size of the taxpayer block. The widths below are in page units and lie left to right: the
// name column, the label column, the value column, and then the fourth column, which runs to the
// page's right edge.
constexpr double kBlockSize = 9;
constexpr double kNameWidth = 3.2;
constexpr double kLabelWidth = 0.75;
constexpr double kValueWidth = 1.0;
constexpr int kReportLines = 4;
// A report field value too wide for its column is printed up to this many
// 0.1-point steps smaller before it is cut.
constexpr int kValueShrinkSteps = 8;
constexpr double kValueShrinkStep = 0.1;
// Left and right margin of the sheet. It replaces the setting for both orientations before the
// sheet's document is begun.
constexpr double kSheetMargin = 0.5;
constexpr double kSheetTitleSize = 11;
constexpr double kSheetSize = 8;

// Calendar months from the beginning month to the ending month, both counted.
int MonthsBetween(const QString &beginning, const QString &ending)
{
    const auto first = ParseDateText(beginning);
    const auto last = ParseDateText(ending);
    int y1, m1, d1, y2, m2, d2;
    // March 2020 to February 2021 gives 1 * 12 + 2 - 3 + 1 = 12. A date that cannot be read gives
    // 0, and an ending before the beginning is clamped to 0.
    if (!first || !last || !DecodeDate(*first, y1, m1, d1) || !DecodeDate(*last, y2, m2, d2))
        return 0;
    return std::max(0, (y2 - y1) * 12 + m2 - m1 + 1);
}

// "John Smith" gives "J. Smith".
QString ShortName(const QString &name)
{
    if (name.isEmpty())
        return name;
    // The result is the first character, a dot, then everything from the first blank onwards. A
    // name without a blank gives just the initial, so "Madonna" gives "M.".
    const qsizetype blank = name.indexOf(u' ');
    return name.left(1) + u'.' + (blank < 0 ? QString() : name.mid(blank));
}

// Finds name among the keys numbered 1 to count, ignoring case, and returns the key in its own
// spelling. It returns an empty text when no key matches.
QString KeyIn(const QString &name, QString (*key)(int), int count)
{
    for (int field = 1; field <= count; ++field)
        if (key(field).compare(name, Qt::CaseInsensitive) == 0)
            return key(field);
    return QString();
}

} // namespace

// The named field of the audit at m_auditIndex. It is empty when there is no folder or the index
// is outside the folder's audits.
QString TReportPrinter::AuditField(const QString &name) const
{
    const TAudit *folder = m_start.Folder;
    if (!folder || m_auditIndex < 0 || m_auditIndex >= folder->AuditCount())
        return QString();
    return folder->GetAuditField(folder->AuditName(m_auditIndex), name);
}

QString TReportPrinter::FieldValue(const QString &name) const
{
    if (!m_start.Folder)
        return QString();
    // Resolves a field name from the identification table. Taxpayer keys are tried before audit
    // keys, and a name that is neither gives an empty value.
    const QString taxpayerKey = KeyIn(name, TaxpayerFieldKey, kTaxpayerFieldCount);
    if (!taxpayerKey.isEmpty())
        return m_start.Folder->GetTaxpayerField(taxpayerKey);
    const QString auditKey = KeyIn(name, AuditFieldKey, kAuditFieldCount);
    return auditKey.isEmpty() ? QString() : AuditField(auditKey);
}

// The second and third auditors, each as name and ID. The first auditor gets a line of its own in
// PrintTaxpayerBlock. Shortening goes through ShortName, so "Jane Doe 12" becomes "J. Doe 12".
QString TReportPrinter::AuditorsText(bool shortened) const
{
    const auto auditor = [this](int n) {
        return (AuditField(QStringLiteral("Auditor Name %1").arg(n)) + u' ' +
                AuditField(QStringLiteral("Auditor ID %1").arg(n)))
            .trimmed();
    };
    QString second = auditor(2);
    QString third = auditor(3);
    if (shortened) {
        second = ShortName(second);
        third = ShortName(third);
    }
    QString text = QStringLiteral("Auditor: ") + second;
    // The second auditor is always shown, even when empty; " & " and the third are added only when
    // a third auditor exists.
    if (!third.isEmpty())
        text += QStringLiteral(" & ") + third;
    return text;
}

// One line of the block. The first text goes in the name column, optionally bold, and the fourth
// text runs to the page's right edge. The label and value come from row reportLine of the
// identification table. FitText cuts each text to its column's width.
void TReportPrinter::PrintTaxpayerRow(double y, const QString &first, bool bold, int reportLine,
                                      const QString &fourth)
{
    const auto measure = [this](const QString &text) { return m_output->TextWidth(text); };
    const double nameLeft = PageLeft();
    const double labelLeft = nameLeft + kNameWidth;
    const double valueLeft = labelLeft + kLabelWidth;
    const double fourthLeft = valueLeft + kValueWidth;
    SetFont(kBlockSize, bold);
    m_output->Text(nameLeft, y, FitText(first, kNameWidth, measure), TTextAlign::Left);
    SetFont(kBlockSize);
    m_output->Text(fourthLeft, y, FitText(fourth, std::max(0.0, PageRight() - fourthLeft), measure), TTextAlign::Left);

    // The identification table is loaded on first use, which is detected by it having no columns.
    TReportIdentification &identification = ReportIdentification();
    if (identification.Table().ColCount() == 0)
        identification.Load();
    const TSchedule &table = identification.Table();
    // When the table has fewer rows than reportLine, the line keeps its first and fourth texts but
    // has no label or value.
    if (reportLine > table.RowCount())
        return;
    m_output->Text(labelLeft, y, FitText(table.GetCellText(1, reportLine).trimmed(), kLabelWidth, measure),
                   TTextAlign::Left);
    // Column 2 of the table holds a field name, and FieldValue turns it into the folder's value.
    const QString value = FieldValue(table.GetCellText(2, reportLine).trimmed());
    double size = kBlockSize;
    // The width is measured again after each step. For example, a value too wide at 9 points tries
    // 8.9, 8.8 and so on, down to at most 8.2. FitText then cuts whatever still overflows.
    for (int step = 0; step < kValueShrinkSteps && m_output->TextWidth(value) > kValueWidth; ++step) {
        size -= kValueShrinkStep;
        SetFont(size);
    }
    m_output->Text(valueLeft, y, FitText(value, kValueWidth, measure), TTextAlign::Left);
}

void TReportPrinter::PrintTaxpayerBlock()
{
    // m_start.Folder is dereferenced here, so the block must only be printed for a report that has
    // a folder.
    const TAudit &folder = *m_start.Folder;
    const auto join = [](const QString &a, const QString &b) { return a + QStringLiteral(", ") + b; };
    SetFont(kBlockSize);
    Rule(PageLeft(), PageRight());
    const double lineHeight = m_output->LineHeight();

    const QString beginning = AuditField(QStringLiteral("Beginning Period"));
    const QString ending = AuditField(QStringLiteral("Ending Period"));
    const QString period = QStringLiteral("Period: ") + beginning + QStringLiteral(" thru ") + ending +
                           QStringLiteral("  (") + QString::number(MonthsBetween(beginning, ending)) +
                           QStringLiteral(" mths)");
    const QString firstAuditor = QStringLiteral("Auditor: ") + (AuditField(QStringLiteral("Auditor Name 1")) + u' ' +
                                                                AuditField(QStringLiteral("Auditor ID 1")))
                                                                   .trimmed();
    QString otherAuditors = AuditorsText(false);
    SetFont(kBlockSize);
    // The full auditor names give way to shortened ones when they would not fit the fourth column.
    // That column's width is the page width minus the name, label and value columns.
    if (m_output->TextWidth(otherAuditors) > PageRight() - (PageLeft() + kNameWidth + kLabelWidth + kValueWidth))
        otherAuditors = AuditorsText(true);

    // All four rows are placed from the same m_y, and m_y only moves after the last one.
    PrintTaxpayerRow(m_y, folder.GetTaxpayerField(QStringLiteral("Legal Name")), true, 1, period);
    PrintTaxpayerRow(m_y + lineHeight,
                     join(folder.GetTaxpayerField(QStringLiteral("Mailing Address 1")),
                          folder.GetTaxpayerField(QStringLiteral("Mailing Address 2"))),
                     false, 2, firstAuditor);
    PrintTaxpayerRow(m_y + 2 * lineHeight, AuditField(QStringLiteral("Business Name")), false, 3, otherAuditors);
    PrintTaxpayerRow(m_y + 3 * lineHeight,
                     join(AuditField(QStringLiteral("Location Address 1")), AuditField(QStringLiteral("Location Address 2"))),
                     false, kReportLines,
                     QStringLiteral("Interest Date: ") + AuditField(QStringLiteral("Interest Date")));
    m_y += kReportLines * lineHeight;
    // The font is set again because PrintTaxpayerRow can leave a shrunken value font behind.
    SetFont(kBlockSize);
    Rule(PageLeft(), PageRight());
}

// ---- the taxpayer information sheet

void TReportPrinter::PrintSheetHeading(const QString &text, double size)
{
    // The heading font is set before EnsureRoom so its line height is measured in that font, and
    // set again afterwards so the text never depends on the font EnsureRoom leaves behind. Asking
    // for three lines keeps a heading from being printed without two lines of room beneath it.
    SetFont(size, true);
    EnsureRoom(3 * m_output->LineHeight());
    SetFont(size, true);
    m_output->Text(PageLeft(), m_y, text, TTextAlign::Left);
    m_y += m_output->LineHeight();
    m_pageFresh = false;
}

void TReportPrinter::PrintSheetRow(const QStringList &labels, const QStringList &values, bool withLabels)
{
    // A row without values prints nothing and takes no room.
    if (values.isEmpty())
        return;
    SetFont(kSheetSize);
    const double lineHeight = m_output->LineHeight();
    // Room is asked for the label line and the value line together, so that labels never end a
    // page apart from their values.
    EnsureRoom((withLabels ? 2 : 1) * lineHeight);
    SetFont(kSheetSize);
    // The page width is shared equally among the values. For example, 7.5 units across 3 values
    // gives 2.5 per column, and labels use the same columns.
    const double width = (PageRight() - PageLeft()) / double(values.size());
    const auto measure = [this](const QString &text) { return m_output->TextWidth(text); };
    if (withLabels) {
        // The labels sit on a 10 percent black band, drawn from m_y down one line.
        m_output->Shade(PageLeft(), m_y, PageRight(), m_y + lineHeight, qRgb(0, 0, 0), 10);
        for (int i = 0; i < labels.size(); ++i)
            m_output->Text(PageLeft() + i * width, m_y, FitText(labels[i], width, measure), TTextAlign::Left);
        m_y += lineHeight;
    }
    for (int i = 0; i < values.size(); ++i)
        m_output->Text(PageLeft() + i * width, m_y, FitText(values[i], width, measure), TTextAlign::Left);
    m_y += lineHeight;
    m_pageFresh = false;
}

bool TReportPrinter::PrintTaxpayerSheet(TAudit &folder)
{
    // A fresh start has no taxpayer block; the sheet prints its own fields instead.
    TReportStart start;
    start.PrintTaxpayerBlock = false;
    start.Folder = &folder;
    BeginReport(start);
    m_plainMode = true;
    // The margins are changed after BeginReport and before BeginDocument, which lays the pages out
    // from them.
    for (TPageMargins *margins : {&m_settings.PortraitMargins, &m_settings.LandscapeMargins})
        margins->Left = margins->Right = kSheetMargin;
    BeginDocument(m_settings.Orientation == TOrientation::Landscape);
    StartPage();
    PrintSheetHeading(QStringLiteral("TAXPAYER INFORMATION"), kSheetTitleSize);

    // Builds one row from field keys: each label is the key's caption, and each value is the key
    // looked up by the given function.
    const auto row = [this](const QStringList &keys, const std::function<QString(const QString &)> &value,
                            bool withLabels) {
        QStringList labels;
        QStringList values;
        for (const QString &key : keys) {
            labels << FieldCaption(key);
            values << value(key);
        }
        PrintSheetRow(labels, values, withLabels);
    };
    const auto taxpayer = [&folder](const QString &key) { return folder.GetTaxpayerField(key); };
    QStringList identity = {QStringLiteral("Taxpayer ID"), QStringLiteral("Folder ID"), QStringLiteral("FEIN")};
    if (StateIndex() == 0)
        identity << QStringLiteral("LocalAcctNum");
    row(identity, taxpayer, true);
    row({QStringLiteral("Legal Name"), QStringLiteral("DBA")}, taxpayer, true);
    row({QStringLiteral("Mailing Address 1"), QStringLiteral("Record Location 1")}, taxpayer, true);
    // This row has no labels, so it reads as a continuation of the mailing and record lines above
    // it.
    row({QStringLiteral("Mailing Address 2"), QStringLiteral("Record Location 2")}, taxpayer, false);
    row({QStringLiteral("Contact Person"), QStringLiteral("E-Mail")}, taxpayer, true);
    row({QStringLiteral("Title"), QStringLiteral("Telephone"), QStringLiteral("Fax"), QStringLiteral("NoLocations")},
        taxpayer, true);
    row({QStringLiteral("Date Case Started"), QStringLiteral("Date Case Completed"), QStringLiteral("Taxpayer 1")},
        taxpayer, true);
    row({QStringLiteral("Taxpayer 2"), QStringLiteral("Taxpayer 3"), QStringLiteral("Taxpayer 4"),
         QStringLiteral("Taxpayer 5")},
        taxpayer, true);

    // The same rows are printed for every audit in the folder, each using that audit's own values.
    const std::vector<QStringList> auditRows = {
        {"Business Name", "License Number", "Audit Control Number"},
        {"Location Address 1", "Location ID", "Tax Type"},
        {"Location Address 2", "County Code", "City Code"},
        {"Type of Ownership", "Ownership Other", "Date Audit Started", "Date Audit Completed"},
        {"Beginning Period", "Ending Period", "Reporting Interval", "Within City Limits", "SIC Code"},
        {"Auditor ID 1", "Auditor Name 1", "Percent 1", "Hours 1", "Business Category"},
        {"Auditor ID 2", "Auditor Name 2", "Percent 2", "Hours 2", "Type of Business"},
        {"Auditor ID 3", "Auditor Name 3", "Percent 3", "Hours 3", "Audit Status"},
        {"Audit 1", "Audit 2", "Audit 3", "Audit 4", "Audit 5"},
        {"Report Date", "Interest Date", "Schedules Used"},
        {"Tax", "Interest", "Penalty", "Total"},
    };
    for (int index = 0; index < folder.AuditCount(); ++index) {
        const QString auditName = folder.AuditName(index);
        // A blank line separates each section from the one before.
        m_y += m_output->LineHeight();
        PrintSheetHeading(auditName + QStringLiteral(" AUDIT INFORMATION"), kSheetTitleSize);
        const auto audit = [&folder, &auditName](const QString &key) { return folder.GetAuditField(auditName, key); };
        for (const QStringList &keys : auditRows)
            row(keys, audit, true);
    }

    m_y += m_output->LineHeight();
    PrintSheetHeading(QStringLiteral("NOTES"), kSheetTitleSize);
    SetFont(kSheetSize);
    // MemoText returns the height the notes took, and m_y moves below them.
    m_y += m_output->MemoText(PageLeft(), PageRight(), m_y, folder.Notes());
    // The sheet succeeds only as far as EndReport does; ErrorText tells why when it returns false.
    return EndReport();
}

} // namespace lm
