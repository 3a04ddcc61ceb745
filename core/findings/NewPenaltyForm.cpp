#include "findings/NewPenaltyForm.h"

#include "audit/Audit.h"
#include "audit/FilingDetail.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "schedule/Schedule.h"

#include <QFileInfo>

namespace lm {

namespace {

const QString kTaxPaidPrefix = QStringLiteral("Tax Paid|");
const QString kTaxPaidTemplate = QStringLiteral("CREDITS.ATF");
// A tax paid schedule with more columns goes on in a file of its own: no
// schedule takes more than 25.
constexpr int kMaxTaxPaidColumns = 24;

// The code becomes part of a file name (or of a heading): it must name no
// other folder and hold nothing a file name or a heading line cannot.
bool AcceptableCode(const QString &code, TNewPenaltyKind kind)
{
    bool control = false;
    for (const QChar c : code)
        control = control || c.category() == QChar::Other_Control;
    if (control || code.contains(u'/') || code.contains(u'\\') || code.contains(QLatin1String(".."))) {
        ShowError(QStringLiteral("A tax code may not hold \"/\", \"\\\", \"..\" or control characters."));
        return false;
    }
    if (kind != TNewPenaltyKind::TaxPaid)
        return true;
    if (code.contains(u'|')) {
        ShowError(QStringLiteral("A tax code may not hold \"|\": the column heading would not end with it."));
        return false;
    }
    if (kTaxPaidPrefix.size() + code.size() > TColumnDef::kMaxHeading) {
        ShowError(QStringLiteral("A tax code of a tax paid column may have at most %1 characters.")
                      .arg(TColumnDef::kMaxHeading - kTaxPaidPrefix.size()));
        return false;
    }
    return true;
}

QString CreateGroupFilingDetail(TAudit &audit, int index, const QString &code)
{
    const QString path = FindFileCaseless(audit.FilingDetailPath(index, code));
    // A group's filing detail holds what the auditor entered: an existing one
    // is opened, never made again over it.
    if (QFileInfo::exists(path))
        return path;
    return audit.CreateFilingDetail(index, path) ? path : QString();
}

// The audit's tax paid file that still has room for a column: the first of
// "<base>.TPD", "<base> (2).TPD", "<base> (3).TPD", ... that is missing or
// has at most 24 columns. Empty after a message when one cannot be read.
QString TaxPaidTarget(const TAudit &audit, int index)
{
    const QString first = audit.TaxPaidPath(index);
    QString path = FindFileCaseless(first);
    for (int n = 2; QFileInfo::exists(path); ++n) {
        TSchedule header;
        if (!header.LoadHeader(path))
            return QString();
        if (header.ColCount() <= kMaxTaxPaidColumns)
            break;
        path = FindFileCaseless(first.chopped(4) + QStringLiteral(" (%1)").arg(n) + first.right(4));
    }
    return path;
}

// A new tax paid schedule: the template with the audit's period ends in column 1.
bool NewTaxPaidSchedule(TAudit &audit, int index, TSchedule &schedule)
{
    if (!LoadStateTemplate(kTaxPaidTemplate, schedule))
        return false;
    schedule.Clear();
    schedule.SetTitle((schedule.Title() + QStringLiteral(" FOR ") + audit.AuditName(index)).left(TSchedule::kMaxTitle));
    return audit.FillPeriodColumn(schedule, 1, index);
}

// A credit column like the template's: column 2's definition when that is
// one, else amounts with two decimals, commas and a total.
TColumnDef TaxPaidColumn(const TSchedule &schedule, const QString &heading)
{
    TColumnDef def;
    if (schedule.ColumnType(2) == ctNumeric && schedule.Significance(2) == csTaxCredit) {
        def = schedule.ColumnDef(2);
    } else {
        def.DataType = ctNumeric;
        def.Width = 12;
        def.Decimals = 2;
        def.Justification = jRight;
        def.UseCommas = true;
        def.ShowTotal = true;
        def.Significance = csTaxCredit;
    }
    def.Heading = heading;
    return def;
}

QString AddTaxPaidColumn(TAudit &audit, int index, const QString &code)
{
    const QString path = TaxPaidTarget(audit, index);
    if (path.isEmpty())
        return QString();
    TSchedule schedule;
    if (QFileInfo::exists(path)) {
        IFolderClient *editor = FolderClientFor(fkTaxPaid);
        if ((editor && !editor->ReleaseFile(path)) || !schedule.LoadFromFile(path))
            return QString();
    } else if (!NewTaxPaidSchedule(audit, index, schedule)) {
        return QString();
    }

    const QString heading = kTaxPaidPrefix + code;
    // The template's own credit column is used while it has no heading.
    if (schedule.ColCount() >= 2 && schedule.ColumnType(2) == ctNumeric && schedule.ColumnHeading(2).isEmpty()) {
        schedule.SetColumnHeading(2, heading);
    } else if (!schedule.AddColumn(TaxPaidColumn(schedule, heading))) {
        ShowError(QStringLiteral("The file %1 has no room for another column.").arg(BareFileName(path)));
        return QString();
    }
    if (!SaveFolderSchedule(schedule, path))
        return QString();
    audit.FillTree();
    return path;
}

} // namespace

QString TNewPenaltyForm::Caption(TNewPenaltyKind kind)
{
    return kind == TNewPenaltyKind::FilingDetail ? QStringLiteral("New Filing Detail and Penalty")
                                                 : QStringLiteral("New Tax Paid Credit Schedule");
}

QStringList TNewPenaltyForm::InformationLines(TNewPenaltyKind kind)
{
    const QString create = QStringLiteral("\"Create.\"");
    if (kind == TNewPenaltyKind::FilingDetail)
        return {QStringLiteral("A DEFAULT filing detail and penalty schedule is automatically "),
                QStringLiteral("created for each audit tab.  Optionally, You may also create a "),
                QStringLiteral("separate penalty schedule for any tax code or locality within "),
                QStringLiteral("this tax type.  If no file exists for a given tax code, the default "),
                QStringLiteral("file will be used for that tax.  The audit periods in each file "),
                QStringLiteral("must match exactly with the default file."),
                QString(),
                QStringLiteral("Select the audit and enter the local tax code below, then press "),
                create};
    return {QStringLiteral("A tax paid credit schedule can be created for each audit "),
            QStringLiteral("to reduce the tax liability for a given period.  A separate "),
            QStringLiteral("column is used for each tax code or locality.  The column "),
            QStringLiteral("heading must contain the appropriate tax code on the last "),
            QStringLiteral("line."),
            QString(),
            QStringLiteral("Select the audit and enter the tax code below, then press "),
            create};
}

void TNewPenaltyForm::Begin(TNewPenaltyKind kind, const QStringList &auditNames)
{
    m_kind = kind;
    m_auditNames = auditNames;
    if (!m_auditNames.contains(m_auditName))
        m_auditName = m_auditNames.isEmpty() ? QString() : m_auditNames.first();
    m_code.clear();
}

void TNewPenaltyForm::SetCode(const QString &code)
{
    const auto blank = [](QChar c) { return c.isSpace() && c.category() != QChar::Other_Control; };
    qsizetype first = 0;
    qsizetype end = code.size();
    while (first < end && blank(code.at(first)))
        ++first;
    while (end > first && blank(code.at(end - 1)))
        --end;
    m_code = code.mid(first, end - first);
}

void TNewPenaltyForm::SelectAudit(const QString &auditName)
{
    if (m_auditNames.contains(auditName))
        m_auditName = auditName;
}

QString TNewPenaltyForm::Create(TAudit &audit)
{
    if (!CreateEnabled())
        return QString();
    const int index = audit.AuditIndex(m_auditName);
    if (index < 0) {
        ShowError(QStringLiteral("The audit \"%1\" does not exist.").arg(m_auditName));
        return QString();
    }
    if (!AcceptableCode(m_code, m_kind))
        return QString();
    return m_kind == TNewPenaltyKind::FilingDetail ? CreateGroupFilingDetail(audit, index, m_code)
                                                   : AddTaxPaidColumn(audit, index, m_code);
}

} // namespace lm
