#pragma once

#include "audit/AuditFields.h"
#include "audit/TaxpayerLists.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace lm {

class TAudit;

// The name of the control that edits a field: its key without blanks and
// punctuation ("Taxpayer ID" -> "TaxpayerID", "E-Mail" -> "EMail"). The
// customisation table and the database search's field mappings name controls
// by it.
QString TaxpayerControlName(int field);
QString AuditControlName(int field);

// Whether a check box set from text is ticked: "Y", "X", "T" or "1" (any case)
// as first character. And the text a check box stores: "Y" or "N".
bool IsCheckedText(const QString &text);
QString CheckedText(bool checked);

// The time stamp F7 puts into the notes: "mm/dd/yyyy hh:nnam/pm" (12-hour clock).
QString NotesTimeStamp(const QDateTime &moment);

// The defaults of a new audit folder: Folder ID is the folder's name, Date Case
// Started `today` ("mm/dd/yyyy"), no notes; the folder counts as modified.
void SetNewFolderDefaults(TAudit &folder, const QDate &today);

// Schedules Used and the results the report engine writes (Interest Date,
// Report Date, Tax, Penalty, Interest, Total): shown, never typed.
bool IsAuditResultField(int field);

// One row of the taxpayer window's audit grid, the amounts as stored.
struct TAuditGridRow
{
    QString Audit;
    QString Tax;
    QString Interest;
    QString Penalty;
    QString Total;
};

// The taxpayer information page without its widgets: the open folder's
// taxpayer fields (the "General" tab) and one tab per audit. The folder is the
// model: every edit goes straight into it; the values of the audit tab's
// controls are kept here, since one set of controls serves every audit tab and
// a tab may not have its audit yet.
class TTaxpayerForm
{
public:
    static constexpr int kGeneralTab = 0;
    // The caption of an audit tab that has no audit yet.
    static inline const QString kNewAuditCaption = QStringLiteral("NewAudit");

    TTaxpayerForm(TAudit &folder, const TTaxpayerLists &lists);

    TAudit &Folder() const { return m_folder; }
    const TTaxpayerLists &Lists() const { return m_lists; }

    // Builds the tabs from the folder again: "General", one per audit, and one
    // "NewAudit" tab when the folder has no audit and may have one added. The
    // current tab stays when it still exists, else "General" is shown.
    void Reload();

    // Tabs.
    int TabCount() const;
    QString TabCaption(int tab) const;
    int CurrentTab() const { return m_currentTab; }
    bool OnAuditTab() const { return m_currentTab != kGeneralTab; }
    // The audit of the current tab; -1 on "General" and on a tab without its audit yet.
    int CurrentAuditIndex() const;
    // Shows a tab: an audit tab loads its audit's values (no edit is recorded);
    // the first audit tab of a folder without audits gets the new-audit
    // defaults (the configuration's auditor, Trade/DBA name from DBA, location
    // lines from the record location lines, Date Audit Started from Date Case
    // Started).
    void SelectTab(int tab);

    // The General tab: the value shown is the folder's. An edit stores it (the
    // folder is modified when it differs). Folder ID is not changed in a
    // case-managed folder.
    QString TaxpayerValue(int field) const;
    void SetTaxpayerValue(int field, const QString &value);
    // Leaving a field: Legal Name is copied into an empty DBA, the mailing
    // lines into empty record location lines.
    void LeaveTaxpayerField(int field);

    // The audit tab: the value its control shows.
    QString AuditValue(int field) const;
    // An edit: the value is stored in the current tab's audit (a tab without
    // one gets its audit first, named by its caption, holding every value the
    // tab shows). Tax Type and Location ID name the audit (AuditNameOf) when a
    // Tax Type is given. An edit that would give the audit the name of another
    // audit of the folder (or the same file names), or a name TAXPAYER.INI
    // cannot keep as a section, is refused with a message and changes
    // nothing: false.
    bool SetAuditValue(int field, const QString &value);
    // Leaving a field: the four date fields are rewritten as "mm/dd/yyyy"
    // (unreadable: empty), with the period warning when the beginning lies
    // after the end; SIC Code chooses its business category and type.
    void LeaveAuditField(int field);

    // The entries of a drop-down list field (Tax Type, business category and
    // type, ownership, Reporting Interval, Audit Status); empty for other fields.
    QStringList Choices(int field) const;

    // Business category and type.
    void ChooseBusinessCategory(const QString &category);
    // The business types offered: those of the chosen category.
    QStringList BusinessTypeChoices() const;
    // Stores the type; its SIC code (when it has one) goes into SIC Code.
    void ChooseBusinessType(const QString &type);
    // "A 1" for the first entry of the Audit Status list, "B 2" for the
    // second...; empty when the status is not in the list.
    QString StatusLabel() const;

    // The audit grid of the General tab and its "Case Totals" footer (the
    // folder's "Total Tax", "Total Interest", "Total Penalty", "Total Due").
    std::vector<TAuditGridRow> AuditGridRows() const;
    TAuditGridRow CaseTotals() const;
    // "Fathomly Entity ID: " + Entity ID in a case-managed folder, else empty.
    QString EntityIdLabel() const;

    // What the commands may do now.
    bool CanSave() const;            // Save and Cancel: while the folder is modified
    bool CanEditFolderId() const;    // not in a case-managed folder
    bool CanAddAudits() const;       // New Tab: not in a case-managed folder
    bool CanEraseTab() const;        // a tab with its audit, of a folder that is not case-managed
    bool CanUseFilingDetail() const; // Filing Detail, Rebuild FD: an audit tab that has its audit
    bool CanClearResults() const;    // Clear Results: an audit tab that has its audit

    // "New Tab": a new audit holding the values shown (results cleared), with
    // Tax Type, Location ID, License Number, Audit Status and Date Audit
    // Completed then cleared, named "NewAudit" + the number of tabs (the next
    // free number when taken), shown on a tab of its own. In a folder without
    // audits it starts from the new-audit defaults.
    void NewTab();
    // "Erase Tab": asks "Delete the "<caption>" audit?"; on OK the audit and its
    // tab go and the previous tab is shown. False when not erased.
    bool EraseTab();
    // "Clear Results": Schedules Used and the results (Interest Date, Report
    // Date, Tax, Penalty, Interest, Total) emptied and stored. This and Erase
    // Tab compute the case totals again.
    void ClearResults();
    // Values found by the database search, by control name (any case): every
    // General-tab control (fields 1 to 29) and, when an audit tab is shown,
    // audit-tab control that is named takes its value. Tax Type and Location
    // ID come last and name the audit together.
    void ApplySearchValues(const QHash<QString, QString> &valuesByControl);

    // Notes: an edit stores the text in the folder's notes.
    QString Notes() const;
    void SetNotes(const QString &notes);

    // "Save": the folder is saved and the page reloaded; false when it was not
    // (the folder said why). "Cancel": the folder is read again from its files,
    // every edit dropped, and the page reloaded; false, with a message, when
    // the folder cannot be read (it then refuses to save).
    bool Save();
    bool Cancel();

private:
    void LoadAuditValues();
    void SetNewAuditDefaults();
    // Stores the audit tab's values in the tab's audit (adding it when the tab
    // has none); `naming`: Tax Type and Location ID name it. False, after the
    // message, when the name is refused.
    bool StoreAuditValues(const std::array<QString, kAuditFieldCount> &values, bool naming);
    int AddAuditOfTab(const QString &name);
    // The other audit whose name, file base or file base on disk equals
    // `name`'s (any case); -1 when none.
    int ClashingAudit(const QString &name, int exceptIndex) const;
    QString FreeNewAuditName(int firstNumber) const;

    TAudit &m_folder;
    const TTaxpayerLists &m_lists;
    int m_currentTab = kGeneralTab;
    // A last tab whose audit does not exist yet.
    bool m_pendingTab = false;
    std::array<QString, kAuditFieldCount> m_auditValues;
    std::vector<TBusinessType> m_businessTypeChoices;
};

} // namespace lm
