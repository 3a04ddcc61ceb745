/*
 * Holds the logic behind the taxpayer window over one TAudit folder: tab 0 is the General tab,
 * tabs 1 to AuditCount show the folder's audits, and one trailing pending tab may stand for an
 * audit not yet added. An audit tab is edited in a copy, m_auditValues, which SelectTab fills;
 * SetAuditValue sends each change through StoreAuditValues, which renames the audit from Tax Type
 * and Location ID, refuses names that clash and writes back only the fields that changed. The
 * first accepted edit on a pending tab adds its audit. Leaving a field triggers follow-up work:
 * copying names and addresses, normalizing dates, checking the period and filling category and
 * type from a SIC code.
 */
#include "audit/TaxpayerForm.h"

#include "audit/Audit.h"
#include "audit/TaxpayerLists.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "shell/Configuration.h"

#include <algorithm>
#include <iterator>

namespace lm {

namespace {

// The General tab's controls edit fields 1 to 29; Entity ID, Reports Printed
// and the totals are not typed in.
constexpr int kLastGeneralControl = tfPOAFax;

// Report results that New Tab empties in the values the new audit copies.
constexpr int kResultFields[] = {afInterestDate, afReportDate, afTax, afPenalty, afInterest, afTotal};
// New Tab keeps Schedules Used; Clear Results empties it too.
constexpr int kClearedResultFields[] = {afSchedulesUsed, afInterestDate, afReportDate, afTax, afPenalty,
                                        afInterest, afTotal};
// Fields whose text is normalized as a date when left.
constexpr int kDateFields[] = {afBeginningPeriod, afEndingPeriod, afDateAuditStarted, afDateAuditCompleted};

// The ownership a new audit tab starts with.
const QString kDefaultOwnership = QStringLiteral("Sole Proprietor");

// Keeps only letters and digits, so a key such as "Date Case Started" gives "DateCaseStarted".
QString ControlNameOf(const QString &key)
{
    QString name;
    for (const QChar c : key)
        if (c.isLetterOrNumber())
            name += c;
    return name;
}

bool IsDateField(int field)
{
    return std::find(std::begin(kDateFields), std::end(kDateFields), field) != std::end(kDateFields);
}

// Field numbers start at 1; arrays are indexed by field - 1, so 0 and count + 1 are refused.
bool IsValidField(int field, int count)
{
    return field >= 1 && field <= count;
}

} // namespace

QString TaxpayerControlName(int field)
{
    return ControlNameOf(TaxpayerFieldKey(field));
}

QString AuditControlName(int field)
{
    return ControlNameOf(AuditFieldKey(field));
}

bool IsAuditResultField(int field)
{
    // Schedules Used counts as a result here, as it does for Clear Results.
    return std::find(std::begin(kClearedResultFields), std::end(kClearedResultFields), field)
        != std::end(kClearedResultFields);
}

bool IsCheckedText(const QString &text)
{
    // Only the first character decides: "Yes", "x", "True" and "1" are checked; "No", "0" and
    // empty are not.
    return !text.isEmpty() && QStringLiteral("YyXxTt1").contains(text.front());
}

QString CheckedText(bool checked)
{
    return checked ? QStringLiteral("Y") : QStringLiteral("N");
}

QString NotesTimeStamp(const QDateTime &moment)
{
    return FormatDateTime(DateTimeValue(moment), QStringLiteral("mm/dd/yyyy hh:nnam/pm"));
}

// The folder ID is the folder's name, the case start date today as mm/dd/yyyy and the notes empty;
// marking it modified makes the first save write them.
void SetNewFolderDefaults(TAudit &folder, const QDate &today)
{
    folder.SetTaxpayerField(TaxpayerFieldKey(tfFolderID), folder.FolderName());
    folder.SetTaxpayerField(TaxpayerFieldKey(tfDateCaseStarted),
                            FormatDate(EncodeDate(today.year(), today.month(), today.day()),
                                       QStringLiteral("mm/dd/yyyy")));
    folder.SetNotes(QString());
    folder.MarkModified();
}

TTaxpayerForm::TTaxpayerForm(TAudit &folder, const TTaxpayerLists &lists)
    : m_folder(folder)
    , m_lists(lists)
{
    Reload();
}

void TTaxpayerForm::Reload()
{
    // An empty folder offers one pending tab unless audits cannot be added.
    m_pendingTab = m_folder.AuditCount() == 0 && CanAddAudits();
    // The current tab is kept while it still exists; after a reload with fewer audits the form
    // falls back to General.
    SelectTab(m_currentTab < TabCount() ? m_currentTab : kGeneralTab);
}

int TTaxpayerForm::TabCount() const
{
    // General, then one tab per audit, then the pending tab if any.
    return 1 + m_folder.AuditCount() + (m_pendingTab ? 1 : 0);
}

QString TTaxpayerForm::TabCaption(int tab) const
{
    if (tab == kGeneralTab)
        return QStringLiteral("General");
    if (tab >= 1 && tab <= m_folder.AuditCount())
        return m_folder.AuditName(tab - 1);
    // Any tab in range past the audits is the pending one.
    return tab >= 0 && tab < TabCount() ? kNewAuditCaption : QString();
}

int TTaxpayerForm::CurrentAuditIndex() const
{
    // -1 on the General tab and on the pending tab.
    return m_currentTab >= 1 && m_currentTab <= m_folder.AuditCount() ? m_currentTab - 1 : -1;
}

void TTaxpayerForm::SelectTab(int tab)
{
    if (tab < 0 || tab >= TabCount())
        return;
    m_currentTab = tab;
    // The General tab loads nothing; an audit tab copies its stored values; the pending tab gets
    // defaults.
    if (!OnAuditTab())
        return;
    if (CurrentAuditIndex() >= 0)
        LoadAuditValues();
    else
        SetNewAuditDefaults();
}

void TTaxpayerForm::LoadAuditValues()
{
    // A copy, so an edit reaches the folder only through StoreAuditValues.
    m_auditValues = m_folder.Audit(CurrentAuditIndex()).Values;
    m_businessTypeChoices = m_lists.BusinessTypesOf(AuditValue(afBusinessCategory));
}

void TTaxpayerForm::SetNewAuditDefaults()
{
    // All fields start empty; only the auditor, business name, location, start date and ownership
    // are seeded, from the configuration and the General tab.
    m_auditValues = {};
    const auto set = [this](int field, const QString &value) { m_auditValues[size_t(field - 1)] = value; };
    set(afAuditorID1, Configuration().Value(QStringLiteral("AuditorID")));
    set(afAuditorName1, Configuration().Value(QStringLiteral("AuditorName")));
    set(afBusinessName, TaxpayerValue(tfDBA));
    set(afLocationAddress1, TaxpayerValue(tfRecordLocation1));
    set(afLocationAddress2, TaxpayerValue(tfRecordLocation2));
    set(afDateAuditStarted, TaxpayerValue(tfDateCaseStarted));
    set(afTypeofOwnership, kDefaultOwnership);
    m_businessTypeChoices.clear();
}

QString TTaxpayerForm::TaxpayerValue(int field) const
{
    return IsValidField(field, kTaxpayerFieldCount) ? m_folder.TaxpayerValues()[size_t(field - 1)] : QString();
}

void TTaxpayerForm::SetTaxpayerValue(int field, const QString &value)
{
    // The folder ID cannot be changed in a case-managed folder.
    if (!IsValidField(field, kTaxpayerFieldCount) || (field == tfFolderID && !CanEditFolderId()))
        return;
    m_folder.SetTaxpayerField(TaxpayerFieldKey(field), value);
}

void TTaxpayerForm::LeaveTaxpayerField(int field)
{
    // Only a blank target is filled, so a typed value is never overwritten: leaving Legal Name
    // "Acme" with DBA blank sets DBA to "Acme".
    const auto copyIntoEmpty = [this](int from, int to) {
        if (TaxpayerValue(to).trimmed().isEmpty())
            SetTaxpayerValue(to, TaxpayerValue(from));
    };
    if (field == tfLegalName)
        copyIntoEmpty(tfLegalName, tfDBA);
    else if (field == tfMailingAddress1)
        copyIntoEmpty(tfMailingAddress1, tfRecordLocation1);
    else if (field == tfMailingAddress2)
        copyIntoEmpty(tfMailingAddress2, tfRecordLocation2);
}

QString TTaxpayerForm::AuditValue(int field) const
{
    return IsValidField(field, kAuditFieldCount) ? m_auditValues[size_t(field - 1)] : QString();
}

bool TTaxpayerForm::SetAuditValue(int field, const QString &value)
{
    if (!OnAuditTab() || !IsValidField(field, kAuditFieldCount))
        return false;
    // The change is tried on a copy, so a refused name leaves m_auditValues as it was.
    std::array<QString, kAuditFieldCount> values = m_auditValues;
    values[size_t(field - 1)] = value;
    if (!StoreAuditValues(values, field == afTaxType || field == afLocationID))
        return false;
    // The type choices follow the stored category.
    if (field == afBusinessCategory)
        m_businessTypeChoices = m_lists.BusinessTypesOf(value);
    return true;
}

bool TTaxpayerForm::StoreAuditValues(const std::array<QString, kAuditFieldCount> &values, bool naming)
{
    const int index = CurrentAuditIndex();
    // Without naming, the name stays the tab's caption, which is the new audit caption on the
    // pending tab.
    QString name = TabCaption(m_currentTab);
    // Only Tax Type and Location ID name an audit, so that an audit named
    // otherwise in TAXPAYER.INI keeps its name until one of them is edited.
    const QString taxType = values[size_t(afTaxType - 1)].trimmed();
    if (naming && !taxType.isEmpty())
        name = AuditNameOf(taxType, values[size_t(afLocationID - 1)]);

    // The name is checked only for a new audit or a changed name, so editing other fields of an
    // existing audit is never refused.
    if (index < 0 || name != m_folder.AuditName(index)) {
        // A name must be a section of TAXPAYER.INI and leave something to name files by.
        if (!IsValidAuditName(name) || AuditFileBaseOf(name).trimmed().isEmpty()) {
            ShowError(QStringLiteral("\"") + name + QStringLiteral("\" cannot be the name of an audit."));
            return false;
        }
        // The audit itself is left out of the clash test; the pending tab passes -1, so every
        // audit counts.
        const int clash = ClashingAudit(name, index);
        if (clash >= 0) {
            const QString other = m_folder.AuditName(clash);
            // A clash with a name or its base is told as a duplicate; otherwise the clash is with
            // an old file base kept until saving.
            if (AuditFileBaseOf(other).compare(AuditFileBaseOf(name), Qt::CaseInsensitive) == 0)
                ShowError(QStringLiteral("The folder already has an audit named \"") + other + QStringLiteral("\"."));
            else
                ShowError(QStringLiteral("The audit \"") + other
                          + QStringLiteral("\" keeps its files under the name \"") + m_folder.Audit(clash).FileBase
                          + QStringLiteral("\" until the folder is saved."));
            return false;
        }
    }

    // The first accepted edit of a pending tab adds the audit with all its values and moves the
    // form onto its tab.
    if (index < 0) {
        m_auditValues = values;
        AddAuditOfTab(name);
        return true;
    }
    // The rename comes first because SetAuditField finds the audit by its new name.
    m_folder.RenameAudit(index, name);
    // Only what changed here is stored: other fields may have been written
    // since the tab was loaded (the results of a report).
    for (int field = 1; field <= kAuditFieldCount; ++field)
        if (values[size_t(field - 1)] != m_auditValues[size_t(field - 1)])
            m_folder.SetAuditField(name, AuditFieldKey(field), values[size_t(field - 1)]);
    m_auditValues = values;
    return true;
}

int TTaxpayerForm::AddAuditOfTab(const QString &name)
{
    // The new audit gets the tab's values, and the form turns from the pending tab to the audit's
    // own tab, index + 1.
    const int index = m_folder.AddAudit(name);
    m_folder.Audit(index).Values = m_auditValues;
    m_folder.MarkModified();
    m_pendingTab = false;
    m_currentTab = index + 1;
    return index;
}

// Equal names would merge their sections in TAXPAYER.INI, equal file bases
// would share a filing detail. A renamed audit keeps its files under its old
// base until the folder is saved, so that base is taken too.
int TTaxpayerForm::ClashingAudit(const QString &name, int exceptIndex) const
{
    const QString base = AuditFileBaseOf(name);
    for (int index = 0; index < m_folder.AuditCount(); ++index) {
        const QString other = m_folder.AuditName(index);
        if (index != exceptIndex
            && (other.compare(name, Qt::CaseInsensitive) == 0
                || AuditFileBaseOf(other).compare(base, Qt::CaseInsensitive) == 0
                || m_folder.Audit(index).FileBase.compare(base, Qt::CaseInsensitive) == 0))
            return index;
    }
    return -1;
}

void TTaxpayerForm::LeaveAuditField(int field)
{
    if (!OnAuditTab())
        return;
    if (IsDateField(field)) {
        // Written back only when the text changes, so leaving an unchanged date stores nothing.
        const QString normalized = NormalizeDateText(AuditValue(field));
        if (normalized != AuditValue(field))
            SetAuditValue(field, normalized);
        // The period order is checked only when one of its ends is left, and only when both parse.
        if (field != afBeginningPeriod && field != afEndingPeriod)
            return;
        const std::optional<double> begin = ParseDateText(AuditValue(afBeginningPeriod));
        const std::optional<double> end = ParseDateText(AuditValue(afEndingPeriod));
        if (begin && end && *begin > *end)
            ShowWarning(QStringLiteral(
                "Please check the audit period. The ending date occurs before the beginning date."));
    } else if (field == afSICCode) {
        const std::optional<TTaxpayerLists::TSicMatch> match = m_lists.FindSicCode(AuditValue(afSICCode));
        if (!match)
            return;
        // The category goes first because it refills the type choices that ChooseBusinessType
        // searches.
        ChooseBusinessCategory(match->Category);
        ChooseBusinessType(match->BusinessType);
    }
}

void TTaxpayerForm::ChooseBusinessCategory(const QString &category)
{
    SetAuditValue(afBusinessCategory, category);
}

QStringList TTaxpayerForm::Choices(int field) const
{
    switch (field) {
    case afTaxType:
        return m_lists.TaxTypes();
    case afBusinessCategory:
        return m_lists.BusinessCategories();
    case afTypeofBusiness:
        return BusinessTypeChoices();
    case afTypeofOwnership:
        return m_lists.OwnershipTypes();
    case afReportingInterval:
        return ReportingIntervals();
    case afAuditStatus:
        return m_lists.AuditStatuses();
    default:
        return {};
    }
}

QStringList TTaxpayerForm::BusinessTypeChoices() const
{
    QStringList names;
    for (const TBusinessType &type : m_businessTypeChoices)
        names << type.Name;
    return names;
}

void TTaxpayerForm::ChooseBusinessType(const QString &type)
{
    // A refused store leaves the SIC code alone.
    if (!SetAuditValue(afTypeofBusiness, type))
        return;
    for (const TBusinessType &choice : m_businessTypeChoices)
        if (choice.Name == type && !choice.SicCode.isEmpty()) {
            SetAuditValue(afSICCode, choice.SicCode);
            return;
        }
}

QString TTaxpayerForm::StatusLabel() const
{
    // Position 0 gives "A 1", 2 gives "C 3", 26 gives "27"; an empty or unlisted status gives no
    // label.
    const int position = m_lists.AuditStatuses().indexOf(AuditValue(afAuditStatus));
    if (position < 0 || AuditValue(afAuditStatus).isEmpty())
        return QString();
    const QString number = QString::number(position + 1);
    // Past "Z" there is no letter, only the number.
    return position < 26 ? QChar(u'A' + position) + QStringLiteral(" ") + number : number;
}

std::vector<TAuditGridRow> TTaxpayerForm::AuditGridRows() const
{
    std::vector<TAuditGridRow> rows;
    for (int index = 0; index < m_folder.AuditCount(); ++index) {
        const TAuditFields &audit = m_folder.Audit(index);
        // The grid reads the folder's stored values, not the tab's copy.
        rows.push_back({m_folder.AuditName(index), audit.Value(afTax), audit.Value(afInterest),
                        audit.Value(afPenalty), audit.Value(afTotal)});
    }
    return rows;
}

TAuditGridRow TTaxpayerForm::CaseTotals() const
{
    return {QStringLiteral("Case Totals"), TaxpayerValue(tfTotalTax), TaxpayerValue(tfTotalInterest),
            TaxpayerValue(tfTotalPenalty), TaxpayerValue(tfTotalDue)};
}

QString TTaxpayerForm::EntityIdLabel() const
{
    // Only a case-managed folder shows its entity ID.
    return m_folder.CaseManaged() ? QStringLiteral("Fathomly Entity ID: ") + TaxpayerValue(tfEntityID) : QString();
}

bool TTaxpayerForm::CanSave() const
{
    return m_folder.Modified();
}

bool TTaxpayerForm::CanEditFolderId() const
{
    return !m_folder.CaseManaged();
}

bool TTaxpayerForm::CanAddAudits() const
{
    return !m_folder.CaseManaged();
}

bool TTaxpayerForm::CanEraseTab() const
{
    return CurrentAuditIndex() >= 0 && !m_folder.CaseManaged();
}

bool TTaxpayerForm::CanUseFilingDetail() const
{
    return CurrentAuditIndex() >= 0;
}

bool TTaxpayerForm::CanClearResults() const
{
    return CurrentAuditIndex() >= 0;
}

QString TTaxpayerForm::FreeNewAuditName(int firstNumber) const
{
    // Tries numbers upward until no audit clashes; the folder has finitely many audits, so the
    // loop ends.
    for (int number = firstNumber;; ++number) {
        const QString name = kNewAuditCaption + QString::number(number);
        if (ClashingAudit(name, -1) < 0)
            return name;
    }
}

void TTaxpayerForm::NewTab()
{
    if (!CanAddAudits())
        return;
    // From the General tab of a folder without audits no audit was shown.
    if (m_folder.AuditCount() == 0)
        SetNewAuditDefaults();
    std::array<QString, kAuditFieldCount> values = m_auditValues;
    // Results and the audit's identity are emptied, so the copy needs its own tax type, location,
    // license, status and completion date.
    for (const int field : kResultFields)
        values[size_t(field - 1)].clear();
    for (const int field : {afTaxType, afLocationID, afLicenseNumber, afAuditStatus, afDateAuditCompleted})
        values[size_t(field - 1)].clear();
    // A tab still waiting for its audit is the one that gets it; the new tab
    // counts itself in its number.
    m_pendingTab = false;
    // Counted after the pending tab is dropped: with two audits TabCount is 3, so the name tried
    // first ends in 4, the number of the tab the new audit will have.
    const int index = m_folder.AddAudit(FreeNewAuditName(TabCount() + 1));
    m_folder.Audit(index).Values = values;
    m_folder.MarkModified();
    SelectTab(index + 1);
}

bool TTaxpayerForm::EraseTab()
{
    if (!CanEraseTab())
        return false;
    if (!Confirm(QStringLiteral("Delete the \"") + TabCaption(m_currentTab) + QStringLiteral("\" audit?")))
        return false;
    // The tab to the left, which is General when the first audit is erased.
    const int previous = m_currentTab - 1;
    m_folder.DeleteAudit(CurrentAuditIndex());
    m_folder.MarkModified();
    // Case totals must drop the erased audit's amounts.
    m_folder.ComputeTotals();
    // Erasing the last audit brings back the pending tab.
    m_pendingTab = m_folder.AuditCount() == 0;
    // Set first so the form never points at the erased audit, even if SelectTab refuses the tab.
    m_currentTab = kGeneralTab;
    SelectTab(previous);
    return true;
}

void TTaxpayerForm::ClearResults()
{
    if (!CanClearResults())
        return;
    // Each field goes through SetAuditValue, so only fields that held a value are written.
    for (const int field : kClearedResultFields)
        SetAuditValue(field, QString());
    m_folder.MarkModified();
    m_folder.ComputeTotals();
}

void TTaxpayerForm::ApplySearchValues(const QHash<QString, QString> &valuesByControl)
{
    // The descriptor's keys are read without regard to case.
    QHash<QString, QString> values;
    // Keys are case-folded here and at lookup, so any spelling of a control name matches.
    for (auto found = valuesByControl.constBegin(); found != valuesByControl.constEnd(); ++found)
        values.insert(found.key().toCaseFolded(), found.value());
    const auto valueOf = [&values](const QString &control) { return values.constFind(control.toCaseFolded()); };

    // Only the General tab's typed fields are filled; Entity ID, Reports Printed and the totals
    // are not.
    for (int field = 1; field <= kLastGeneralControl; ++field) {
        const auto found = valueOf(TaxpayerControlName(field));
        if (found != values.constEnd())
            SetTaxpayerValue(field, *found);
    }
    if (!OnAuditTab())
        return;
    // Tax Type and Location ID are held back for the naming below.
    for (int field = 1; field <= kAuditFieldCount; ++field) {
        const auto found = valueOf(AuditControlName(field));
        if (found != values.constEnd() && field != afTaxType && field != afLocationID)
            SetAuditValue(field, *found);
    }
    // The audit is named once from both, so that no name between them is
    // checked against the other audits.
    std::array<QString, kAuditFieldCount> named = m_auditValues;
    bool naming = false;
    for (const int field : {afTaxType, afLocationID}) {
        const auto found = valueOf(AuditControlName(field));
        if (found != values.constEnd()) {
            named[size_t(field - 1)] = *found;
            naming = true;
        }
    }
    if (naming)
        StoreAuditValues(named, true);
}

QString TTaxpayerForm::Notes() const
{
    return m_folder.Notes();
}

void TTaxpayerForm::SetNotes(const QString &notes)
{
    m_folder.SetNotes(notes);
}

bool TTaxpayerForm::Save()
{
    // The folder's Save reports TAXPAYER.INI to the mirror itself.
    if (!m_folder.Save())
        return false;
    // Recounts the pending tab and reloads the tab's values from what was saved.
    Reload();
    return true;
}

bool TTaxpayerForm::Cancel()
{
    // A folder that cannot be read again shows nothing and refuses to save,
    // so that its files stay as they are.
    const bool loaded = m_folder.Load();
    if (!loaded)
        ShowError(QStringLiteral("The file ") + m_folder.UnreadableFile() + QStringLiteral(" cannot be read."));
    // Reloads the tab from the folder as read again, which drops unsaved edits in the tab's copy.
    Reload();
    return loaded;
}

} // namespace lm
