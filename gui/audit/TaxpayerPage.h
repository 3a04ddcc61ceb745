#pragma once

#include "audit/FolderClients.h"
#include "audit/TaxpayerLists.h"
#include "common/DialogRunner.h"
#include "common/WorkbenchPage.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace lm {

class TReportStatusForm;
class TTaxpayerForm;

// The taxpayer information page: the open folder's taxpayer fields on the
// "General" tab, one tab per audit sharing one set of audit controls, and the
// folder's notes. The page keeps no data: every edit goes into the folder
// through its TTaxpayerForm, and the controls show the form's values again.
// Each field's control is named after its field (TaxpayerControlName,
// AuditControlName), as the customisation table and the database search name them.
class TTaxpayerPage : public TWorkbenchPage, public IFolderClient
{
    Q_OBJECT
public:
    explicit TTaxpayerPage(QWidget *parent = nullptr);
    ~TTaxpayerPage() override;

    // TWorkbenchPage
    TPageType PageType() const override { return TPageType::TaxpayerInformation; }
    QList<QMenu *> PageMenus() const override;
    QToolBar *PageToolBar() const override { return m_toolBar; }
    // The edits stay in the folder; closing the folder asks to save them.
    bool LeavePage() override { return true; }

    // IFolderClient: the open folder's TAXPAYER.INI shows the page.
    bool HandlesKind(FileKind kind) const override { return kind == fkAuditInfo; }
    bool MayCloseFolder() override;
    bool ReleaseFile(const QString &) override { return true; }
    bool OpenFile(const QString &path) override;
    bool OpenRecovered(const QString &) override { return false; }
    void FolderClosed() override;

    // Hosts the page in the main window and shows the open folder; false when
    // no folder is open.
    bool ShowTaxpayerPage();
    // The drop-down lists read again from the system tables.
    void ReloadLists();

    // Commands of the toolbar and the menus.
    void SaveFolder();
    void CancelEdits();
    void PrintSheet();
    void OpenFilingDetail();
    void RebuildFilingDetail();
    void NewTab();
    void EraseTab();
    void ClearResults();
    void ShowNotes(bool shown);
    void SearchDatabase();

    // As the tests see the page.
    TTaxpayerForm *Form() const { return m_form.get(); }
    QTabWidget *Tabs() const { return m_tabs; }
    QTableWidget *AuditGrid() const { return m_auditGrid; }
    QLabel *EntityIdLabel() const { return m_entityId; }
    QLabel *StatusCodeLabel() const { return m_statusCode; }
    QPlainTextEdit *NotesEditor() const { return m_notes; }
    // The control of a field by its control name; nullptr when none.
    QWidget *Control(const QString &name) const;
    // The toolbar button or menu item with this caption (ampersands counted); nullptr when none.
    QAction *Action(const QString &caption) const;
    // Runs the "Database Search" window.
    void SetDialogRunner(TDialogRunner runner) { m_dialogRunner = std::move(runner); }
    // The print command's status window; nullptr until the first print.
    TReportStatusForm *StatusWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int kFieldMinimumChars = 10;

    QWidget *BuildGeneralTab();
    QScrollArea *BuildAuditPanel();
    void ArrangeAuditGroups(bool twoColumns);
    bool AuditGroupsFitSideBySide(int width) const;
    void BuildCommands();
    QLineEdit *AddEdit(int field, bool audit);
    QComboBox *AddCombo(int field);
    QLabel *AddLabel(QWidget *control, const QString &caption);
    void Bind(QWidget *control, int field, bool audit);

    void TaxpayerEdited(int field, const QString &value);
    void AuditEdited(int field, const QString &value);
    void ComboChosen(int field, const QString &value);
    bool CommitLocationId();
    void LeaveFocusedField();
    void LeaveField(QWidget *control);
    void TabChanged(int index);
    void EnterTab();
    void NotesChanged();
    void InsertNotesTimeStamp();

    void RebuildTabs();
    void PlaceAuditPanel();
    void ShowValues();
    void ShowTaxpayerValues();
    void ShowAuditValues();
    void ShowAuditGrid();
    void ShowCombo(QComboBox *combo, const QStringList &items, const QString &value);
    QString NotesText() const;
    void RecaptionTab();
    void ApplyCaptions();
    void UpdateCommands();
    void LetGoOfFolder();
    void FolderFilesChanged();

    TTaxpayerLists m_lists;
    std::unique_ptr<TTaxpayerForm> m_form;

    QStackedWidget *m_stack = nullptr;
    QTabWidget *m_tabs = nullptr;
    QScrollArea *m_auditPanel = nullptr;
    QGridLayout *m_auditLayout = nullptr;
    QList<QWidget *> m_auditGroups;
    bool m_auditTwoColumns = false;
    QPlainTextEdit *m_notes = nullptr;
    QLabel *m_gridCaption = nullptr;
    QTableWidget *m_auditGrid = nullptr;
    QLabel *m_entityId = nullptr;
    QLabel *m_statusCode = nullptr;
    QMap<int, QWidget *> m_taxpayerControls;
    QMap<int, QWidget *> m_auditControls;
    // The control each edited field had, so that a focus change knows what was left.
    QMap<QWidget *, int> m_fieldOf;
    QMap<QWidget *, bool> m_isAuditControl;

    QPointer<QToolBar> m_toolBar;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_casewellMenu = nullptr;
    QList<QAction *> m_saveActions;
    QList<QAction *> m_filingDetailActions;
    QList<QAction *> m_newTabActions;
    QList<QAction *> m_eraseTabActions;
    QList<QAction *> m_formActions;
    QAction *m_clearResultsAction = nullptr;
    QAction *m_notesAction = nullptr;

    QPointer<TReportStatusForm> m_status;
    TDialogRunner m_dialogRunner = ExecDialog;
    // While the controls are filled from the form, their changes are not edits.
    bool m_showing = false;
};

} // namespace lm
